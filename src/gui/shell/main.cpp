// The desktop program. Everything it does is in sonark_gui, which tests link.
#include "gui/shell/SonarklinkApp.h"

int main(int argc, char** argv)
{
    CSonarklinkApp app(argc, argv);
    if (!app.InitInstance()) return 1;
    return app.Run();
}
