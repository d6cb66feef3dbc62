/*
 * Shows the Form2 that windowInstance supplies; a failing status leaves as a RuntimeError.
 */
#include "about/author_command.h"

#include "about/form2.h"
#include "app/windowing.h"

namespace about {

void ShowAuthor()
{
    app::checkedShow(app::windowInstance<Form2>());
}

} // namespace about
