#include "app/windowing.h"
#include "solver/form1.h"

void Form1::ClearFields()
{
    // Each write reaches its control anew through the main window's instance.
    app::checkedTextSet(app::control(&Form1::Text1), {});
    app::checkedTextSet(app::control(&Form1::Text2), {});
    app::checkedTextSet(app::control(&Form1::Text3), {});
    app::checkedCaptionSet(app::control(&Form1::Label5), {});
    app::checkedCaptionSet(app::control(&Form1::Label6), {});
}
