#include "gui/kit/ShellIcon.h"

#include <QtGlobal>

// Outside any namespace: the macro declares the resource's init function.
static void RegisterShellResources()
{
    Q_INIT_RESOURCE(ShellResources);
}

QIcon ProgramIcon()
{
    static const bool registered = (RegisterShellResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/shell/sonarklink.svg"));
}
