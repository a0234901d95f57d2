// The desktop program. Everything it does is in sonark_gui, which tests link.
#include <QStringList>

#include <cstdio>

#include "gui/shell/RunArguments.h"
#include "gui/shell/SonarklinkApp.h"

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    if (const std::optional<QString> answer = AnswerWithoutWindow(arguments)) {
        std::fputs(answer->toLocal8Bit().constData(), stdout);
        return 0;
    }
    CSonarklinkApp app(argc, argv);
    if (!app.InitInstance()) return 1;
    return app.Run();
}
