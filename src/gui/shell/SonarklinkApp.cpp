/*
 * Runs the desktop program's start and end. The constructor makes the QApplication when none
 * exists and names the program; InitInstance runs StartUp under a catch for std::exception; Run
 * enters the event loop. StartUp goes through the settings, a guard against a language pack that
 * spoiled an earlier start, the language, the runtime and the main frame, stopping at the first
 * step that fails. Teardown resets the update reports, the frame and the runtime, the reverse of
 * their creation. It happens after the event loop and again in the destructor.
 */
#include "gui/shell/SonarklinkApp.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "archive/ArchiveLocation.h"
#include "base/Places.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ProjectFile.h"
#include "gui/dialogs/settings/AboutDlg.h"
#include "gui/dialogs/settings/AppSettingsDlg.h"
#include "gui/dialogs/settings/LanguagePack.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/kit/ErrorReport.h"
#include "gui/kit/FirstArrivalSetting.h"
#include "gui/kit/QtUiQueue.h"
#include "gui/kit/ShellIcon.h"
#include "gui/paint/QtText.h"
#include "gui/shell/LanguageStart.h"
#include "gui/shell/ProgramPlaces.h"
#include "gui/shell/UpgradeToolSettings.h"
#include "session/FastLink.h"
#include "session/Runtime.h"
#include "streamio/PortSettings.h"
#include "streamio/PortTable.h"

#include "gui/dialogs/update/AutoUpdate.h"
#include "gui/dialogs/update/UpdateReports.h"
#include "gui/dialogs/wizard/DevSelectSheet.h"
#include "gui/shell/MainFrame.h"
#include "resources/StringIds.h"

namespace {

// A start with a language pack has settled when the window has been up this long.
constexpr int kStartSettles = 3000;

CFileVersionInfo ProgramVersionInfo()
{
    CFileVersionInfo info;
    info.ReadProgram();
    return info;
}

QString FromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// The user's [SerialPorts] entries over the system's serial devices.
std::shared_ptr<const StreamIO::IPortTable> PortTableFrom(const ISettingsStore& settings)
{
    auto table = std::make_shared<StreamIO::CPortTable>();
    for (const StreamIO::SPortEntry& entry : StreamIO::ReadPortSettings(settings))
        table->SetEntry(entry.number, entry.devicePath);
    return table;
}

}  // namespace

// Members are built in declaration order, so qt_ exists before the settings store, language and
// queue. When an instance exists already (a test program's), qt_ stays null and that instance is
// used.
CSonarklinkApp::CSonarklinkApp(int& argc, char** argv)
    : qt_(QCoreApplication::instance() ? nullptr : std::make_unique<QApplication>(argc, argv)),
      store_(Places::SettingsFile()), settings_(store_), language_(ProgramVersionInfo()),
      queue_(std::make_unique<CQtUiQueue>())
{
    QCoreApplication::setOrganizationName(LoadString(StringId::organizationName));
    QCoreApplication::setApplicationName(LoadString(StringId::programName));
    QCoreApplication::setApplicationVersion(ToQString(ProgramVersion().ToString(4)));
    QApplication::setWindowIcon(ProgramIcon());
}

CSonarklinkApp::~CSonarklinkApp()
{
    // A second reset after Run does nothing. These resets cover a failed InitInstance, where Run
    // is never called.
    updates_.reset();
    frame_.reset();
    runtime_.reset();
}

bool CSonarklinkApp::InitInstance()
{
    // Whatever escapes start-up ends it with the fatal report.
    try {
        return StartUp();
    } catch (const std::exception&) {
        // Only std::exception is caught. The frame may not exist yet, in which case the box has no
        // parent window.
        ReportError(NReportKind::fatal, LoadString(StringId::unexpectedError));
        return false;
    }
}

int CSonarklinkApp::Run()
{
    // The resets run while the QApplication still exists, before the exit code goes back to main.
    const int code = QApplication::exec();
    updates_.reset();
    frame_.reset();
    runtime_.reset();
    return code;
}

bool CSonarklinkApp::StartUp()
{
    LoadSettings();
    const QString pack = settings_.LanguageFile();
    // MarkLanguageStart stores the pack before it is applied, and the timer below clears the mark
    // once the window has been up kStartSettles ms. When LanguageStartFailed reports that this
    // pack's start failed, the program's own file is stored instead, so the built-in texts are
    // used, and the user is warned once the window shows.
    const bool packFailed = LanguageStartFailed(store_, pack);
    if (packFailed) {
        settings_.SetLanguageFile(ProgramFile());
        ClearLanguageStart(store_);
    } else {
        MarkLanguageStart(store_, pack);
    }
    ApplyLanguage();
    if (!StartRuntime() || !CreateMainFrame()) return false;
    // Settled once the window has been up a while; the question, if any, after it shows.
    QTimer::singleShot(kStartSettles, frame_.get(), [this] { ClearLanguageStart(store_); });
    if (packFailed) {
        // A zero delay runs once the event loop has started, with the frame as the box's parent.
        // pack is captured by value because StartUp has returned by then.
        QTimer::singleShot(0, frame_.get(), [this, pack] {
            SReportBox box = ErrorMessage(StringId::languagePackDropped, StringId::programName);
            box.text = ToQString(Text::Format(FromQString(box.text), {FromQString(pack)}));
            box.icon = QMessageBox::Warning;
            ShowMessage(box);
        });
    }
    return true;
}

void CSonarklinkApp::LoadSettings()
{
    const SShellDefaults defaults{ProgramFile(), FromPath(Places::DataFolder())};
    // Load returns the string ids of the problems it met. A settings write failure gets the
    // program name as caption; every other problem gets the error caption. The frame does not
    // exist yet, so these boxes have no parent.
    for (const int message : settings_.Load(defaults))
        ShowMessage(ErrorMessage(message, message == StringId::registryEntryNotWritten
                                              ? StringId::programName
                                              : StringId::programErrorCaption));
}

// The device thread's unexpected errors arrive on its own thread; the box
// is shown on this one.
bool CSonarklinkApp::StartRuntime()
{
    CQtUiQueue* queue = queue_.get();
    CRuntime::SOptions options;
    options.ports = PortTableFrom(store_);
    // text is copied into the posted call, since that call runs after the sink has returned.
    options.errorSink = [this, queue](const std::u16string& text) {
        queue->Post([this, text] { ReportError(NReportKind::fatal, ToQString(text)); });
    };
    runtime_ = std::make_unique<CRuntime>(std::move(options));
    // When the device thread did not start, the runtime is dropped again and start-up ends after
    // the message.
    if (runtime_->DeviceThreadStarted()) return true;
    ShowMessage(ErrorMessage(StringId::searchThreadNotStarted, StringId::programErrorCaption));
    runtime_.reset();
    return false;
}

// The composition root: the frame gets the device selection wizard, the
// update wizard behind "Check for updates..." and the background checks,
// whose newer versions fill its "New version available!" menu.
bool CSonarklinkApp::CreateMainFrame()
{
    // The frame stays in a local owner until it is shown. The update signals are connected before
    // the program check starts, and frame_ is set before that check too.
    auto frame = std::make_unique<CMainFrame>(*this, QCoreApplication::arguments());
    CMainFrame* window = frame.get();
    window->SetConnectWizard(std::make_unique<CDevSelectSheet>(window, store_));
    window->SetUpdateCheck([this](QWidget* parent) { return RunUpdateWizard(parent, store_); });
    updates_ = std::make_unique<CUpdateReports>(store_, window);
    QObject::connect(updates_.get(), &CUpdateReports::newerProgram, window, &CMainFrame::SetNewerProgram);
    QObject::connect(updates_.get(), &CUpdateReports::newerFirmware, window, &CMainFrame::SetNewerFirmware);
    // The instrument gets its firmware checks from updates_, so updates_ must exist before this
    // line.
    window->Session().Instrument().SetFirmwareCheckFactory(updates_->FirmwareFactory());
    window->show();
    frame_ = std::move(frame);
    updates_->StartProgramCheck();
    return true;
}

QString CSonarklinkApp::DateFormat() const
{
    return QtFormatOfPicture(GetDateFormatText());
}

QString CSonarklinkApp::TimeFormat() const
{
    return QtFormatOfPicture(GetTimeFormatText());
}

QString CSonarklinkApp::FormatDateTime(qint64 seconds) const
{
    return FormatWithPictures(seconds, GetDateFormatText(), GetTimeFormatText());
}

bool CSonarklinkApp::RunSettingsDialog(QWidget* parent)
{
    const std::vector<SLanguagePack> packs = FindLanguagePacks(LanguagePackFolder(), language_.Program());
    // The dialog starts from these values. Fast link shows as on exactly when the stored transfer
    // rate is kTransferRateAuto, and a missing archive URL shows as empty.
    const SAppSettingsValues current{GetLanguageFile(false),
                                     settings_.DateTimeFormat(),
                                     settings_.WorkingFolder(),
                                     ReadSuggestFirstArrival(store_),
                                     TransferRateSetting(store_) == kTransferRateAuto,
                                     ToQString(store_.ReadString(Archive::kSettingUrl).value_or(u"")),
                                     Archive::ArchiveDownloadsOn(store_)};
    CAppSettings dialog(LanguageChoices(ProgramFile(), packs), current, parent);
    dialog.SetGrading(Grading::Load(store_));
    if (dialog.exec() != QDialog::Accepted) return false;
    const SAppSettingsValues& chosen = dialog.Chosen();
    bool written = true;
    // The write comes first in each "&&", so every changed setting is tried even after an earlier
    // one failed. written stays true only if all of them succeeded.
    if (dialog.FormatChanged()) written = settings_.SetDateTimeFormat(chosen.dateTimeFormat) && written;
    if (dialog.FolderChanged()) written = settings_.SetWorkingFolder(chosen.workingFolder) && written;
    if (dialog.GradingChanged()) written = Grading::Save(store_, dialog.ChosenGrading()) && written;
    if (dialog.LanguageChanged()) {
        written = settings_.SetLanguageFile(chosen.languageFile) && written;
        ApplyLanguage();
    }
    // These writes are not counted in written, so a failure among them shows no message.
    if (dialog.SuggestChanged()) WriteSuggestFirstArrival(store_, chosen.suggestFirstArrival);
    // The frame reads it when its next flow starts.
    if (dialog.FastLinkChanged()) WriteFastLinkSetting(store_, chosen.fastLink);
    // Read again by the next archive job.
    if (dialog.ArchiveLocationChanged()) store_.WriteString(Archive::kSettingUrl, chosen.archiveLocation.toStdU16String());
    if (dialog.ArchiveDownloadsChanged())
        store_.WriteString(Archive::kSettingAddDownloads, chosen.archiveDownloads ? u"1" : u"0");
    if (!written) ShowMessage(ErrorMessage(StringId::registryEntryNotWritten, StringId::programName));
    // True only when the language, the date and time format or the first-arrival suggestion
    // changed. A folder, grading, fast link or archive change on its own gives false.
    return dialog.LanguageChanged() || dialog.FormatChanged() || dialog.SuggestChanged();
}

void CSonarklinkApp::ShowAbout(QWidget* parent)
{
    // The pack's resource information is passed only while a pack is active; otherwise the dialog
    // gets null.
    CAboutDlg dialog(language_.Program(), language_.PackActive() ? &language_.ResourceInfo() : nullptr, parent);
    dialog.exec();
}

int CSonarklinkApp::ReportError(NReportKind kind, const QString& text)
{
    // Returns ExecMessageBox's result. Before the frame exists and after Run's teardown, the box
    // has no parent.
    return ExecMessageBox(ReportBoxFor(kind, text), MainWindow());
}

void CSonarklinkApp::SetLanguageFile(const QString& path)
{
    if (!settings_.SetLanguageFile(path))
        ShowMessage(ErrorMessage(StringId::registryEntryNotWritten, StringId::programName));
    ApplyLanguage();
}

bool CSonarklinkApp::ApplyLanguage()
{
    return language_.Apply(settings_.LanguageFile());
}

QString CSonarklinkApp::GetLanguageFile(bool nameOnly)
{
    // An empty setting is first filled with the program's own path, which also applies the
    // language. With nameOnly, "/x/y/texts" gives "texts". A path without "/" is returned whole,
    // because lastIndexOf gives -1 and mid then starts at 0.
    if (settings_.LanguageFile().isEmpty()) SetLanguageFile(ProgramFile());
    const QString& file = settings_.LanguageFile();
    return nameOnly ? file.mid(file.lastIndexOf(QLatin1Char('/')) + 1) : file;
}

void CSonarklinkApp::SetDateTimeFormat(int code)
{
    if (!settings_.SetDateTimeFormat(code))
        ShowMessage(ErrorMessage(StringId::registryEntryNotWritten, StringId::programName));
}

QString CSonarklinkApp::GetDateFormatText() const
{
    // Date and time pictures come from separate indexes, each derived from the one stored code.
    return DatePicture(DateFormatIndex(settings_.DateTimeFormat()));
}

QString CSonarklinkApp::GetTimeFormatText() const
{
    return TimePicture(TimeFormatIndex(settings_.DateTimeFormat()));
}

void CSonarklinkApp::WriteUpgradeToolSettings()
{
    if (!::WriteUpgradeToolSettings(store_.File(), settings_.WorkingFolder()))
        ShowMessage(ErrorMessage(StringId::registryEntryNotWritten, StringId::programName));
}

void CSonarklinkApp::ShowMessage(const SReportBox& box)
{
    ExecMessageBox(box, MainWindow());
}

QWidget* CSonarklinkApp::MainWindow() const
{
    return frame_.get();
}
