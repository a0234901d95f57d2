// A running copy of the object page with the program's clipboard commands,
// on a real display, for the clipboard test between two processes.
//
//   clipboard_peer copy PROJECT.zvl         selects every row, copies, says
//                                           "copied" and keeps the clipboard
//                                           until it is ended
//   clipboard_peer paste OUT.zvl [BASE.zvl] opens BASE (or nothing), waits
//                                           until the clipboard offers objects,
//                                           pastes, writes OUT and says
//                                           "pasted N"
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/CommandTable.h"
#include "gui/pages/TabGrid.h"
#include "gui/shell/ObjectPageCommands.h"
#include "session/Runtime.h"
#include "support/QuietShell.h"
#include "support/ScriptedUi.h"

namespace {

using CPeerShell = testsupport::CQuietShell;

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    CRuntime runtime{CRuntime::SOptions{}};
    const std::filesystem::path curves = std::filesystem::temp_directory_path() /
                                         ("clipboard_peer_" + std::to_string(QCoreApplication::applicationPid()));
    testsupport::ScriptedUi ui;
    CPeerShell shell;
    int code = 0;
    {
        CSonarkDoc doc(curves, ui);
        CTabGrid page(doc, shell, ui);
        InstallObjectPageCommands(page, doc, shell);
        page.resize(1000, 400);
        page.show();

        if (mode == "copy") {
            if (!doc.Open(Text::FromUtf8(argv[2]))) return 3;
            page.SelectAll();
            if (!page.IsCommandEnabled(cmdCopy)) return 4;
            page.RunCommand(cmdCopy);
            QTimer::singleShot(0, [] { Say("copied"); });
            code = app.exec();
        } else if (mode == "paste") {
            if (argc > 3 && !doc.Open(Text::FromUtf8(argv[3]))) return 3;
            const std::u16string out = Text::FromUtf8(argv[2]);
            int tries = 0;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (page.IsCommandEnabled(cmdPaste)) {
                    poll.stop();
                    page.RunCommand(cmdPaste);
                    const bool written = ui.messages.empty() && doc.WriteFile(out);
                    Say("pasted " + std::to_string(doc.Objects().GetCount()));
                    app.exit(written ? 0 : 5);
                } else if (++tries > 200) {
                    app.exit(6);  // the clipboard never offered objects
                }
            });
            poll.start(50);
            code = app.exec();
        } else {
            code = 2;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(curves, ignored);
    return code;
}
