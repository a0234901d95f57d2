// The measurement archive from the main window: File > Archive... opens
// its dialog; after a download the objects go to the archive when the
// settings say so, on the archive's worker, while the window stays live.
#include "archive/ArchiveEntries.h"
#include "archive/ArchiveLocation.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/archive/ArchiveDlg.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/ArchiveWorker.h"
#include "gui/paint/QtText.h"
#include "gui/shell/MainFrame.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

void CMainFrame::RunArchive()
{
    // The dialog's jobs run on a worker of its own: its Stop and Close end
    // them alone, never the archiving of a download on the window's worker.
    CArchiveWorker dialogWorker;
    CArchiveDlg dialog(dialogWorker, *doc_, shell_.Settings(), this);
    dialog.exec();
    RefreshTitle();
}

void CMainFrame::ArchiveDownload()
{
    ISettingsStore& settings = shell_.Settings();
    const CSonarkData& downloaded = doc_->OriginalData();
    if (!Archive::ArchiveDownloadsOn(settings) || downloaded.GetCount() == 0) return;
    std::string error;
    const auto location = Archive::ArchiveLocationFromSettings(settings, error);
    if (!location) {
        ui_.ShowMessage(Text::Format(Strings::Load(StringId::archiveBadLocation), {Text::FromUtf8(error)}),
                        NMessageKind::Error);
        return;
    }
    // The objects as the instrument gave them: edits made later become
    // revisions when the project is added.
    auto entries = Archive::ArchiveEntries(downloaded, Grading::Load(settings), doc_->GetPath());
    const int total = static_cast<int>(entries.size());
    Tell(ToQString(Text::Format(Strings::Load(StringId::archiveDownloadProgress), {0, total})));
    archiveWorker_->Add(
        *location, std::move(entries), Archive::ArchiveSourceNow(),
        [this](int done, int all) {
            Tell(ToQString(Text::Format(Strings::Load(StringId::archiveDownloadProgress), {done, all})));
        },
        [this](const Archive::SAddResult& result, const Archive::SArchiveError& failure) {
            if (failure) {
                Tell(ToQString(failure.message));
                ui_.ShowMessage(failure.message, NMessageKind::Error);
                return;
            }
            Tell(ToQString(Text::Format(Strings::Load(StringId::archiveDownloadArchived),
                                        {result.added, result.revised, result.unchanged})));
        });
}
