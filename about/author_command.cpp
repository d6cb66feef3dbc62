/*
 * Shows the one Form2 instance, created on first use; a failing status throws from resultCheck.
 */
#include "about/author_command.h"

#include "about/form2.h"
#include "app/windowing.h"

namespace about {

void ShowAuthor()
{
    auto &form = app::windowInstance<Form2>();
    app::resultCheck(app::show(form), form, app::Interface::Window, app::Member::Show);
}

} // namespace about
