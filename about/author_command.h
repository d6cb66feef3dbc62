#pragma once

namespace about {

// Opens the About window, or brings the open one to the front; never waits for it.
void ShowAuthor();

} // namespace about
