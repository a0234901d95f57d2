/*
 * Edits the application settings as a copy of the values it is given. The constructor builds the
 * controls, shows the current values and fills the format example. OK runs three checks in order:
 * the working folder (only if changed), the grading rows, and the archive location (only if
 * changed). A failed check shows a message, focuses the offending control and keeps the dialog
 * open. Only after every check passes are the controls copied into chosen_, so the *Changed()
 * queries compare chosen_ with current_ and report no change for a rejected or cancelled dialog.
 */
#include "gui/dialogs/settings/AppSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "archive/ArchiveLocation.h"
#include "base/DateTime.h"
#include "gui/dialogs/settings/GradingEditor.h"
#include "gui/kit/DateTimeFormats.h"
#include "gui/kit/ErrorReport.h"
#include "gui/kit/ObjectNames.h"
#include "gui/kit/ShellSettings.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "base/Text.h"

namespace {

constexpr int kDialogId = 130;
constexpr int kLanguageId = 125;
constexpr int kTimeFormatId = 132;
constexpr int kDateFormatId = 133;
constexpr int kExampleId = 134;
constexpr int kResetId = 131;
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
constexpr int kFolderId = 60215;
constexpr int kBrowseId = 60216;
constexpr int kSuggestId = 60973;
constexpr int kFastLinkId = 60948;
constexpr int kArchiveId = StringId::archiveSettingsLocation;
constexpr int kArchiveBrowseId = StringId::archiveSettingsBrowse;
constexpr int kArchiveDownloadsId = StringId::archiveSettingsDownloads;

// The message for a fault of the grading rows and the column it points at.
std::pair<int, int> GradingFault(NGradingCheck check)
{
    // Only called for a failed check; any check other than an empty name or unordered bounds is
    // reported as a bad bound in the bound column.
    switch (check) {
    case gcEmptyName: return {StringId::bandNeedsName, CGradingEditor::kNameColumn};
    case gcNotDescending: return {StringId::boundsNotDescending, CGradingEditor::kBoundColumn};
    default: return {StringId::badBound, CGradingEditor::kBoundColumn};
    }
}

// A group box titled `title` around one list; the title's mnemonic focuses it.
QGroupBox* FormatGroup(const QString& title, QComboBox* list, int listId)
{
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(list);
    NameControl(list, listId, title);
    return group;
}

QPushButton* AddButton(QDialogButtonBox* buttons, int textId, QDialogButtonBox::ButtonRole role, int controlId)
{
    QPushButton* button = buttons->addButton(LoadString(textId), role);
    NameControl(button, controlId, button->text());
    return button;
}

}  // namespace

std::vector<SLanguageChoice> LanguageChoices(const QString& programFile, const std::vector<SLanguagePack>& packs)
{
    // Entry 0 is always the built-in language, so index 0 is what Reset and a missing match in
    // SelectCurrent fall back to.
    std::vector<SLanguageChoice> choices{{LoadString(StringId::englishBuiltIn), programFile}};
    for (const SLanguagePack& pack : packs) {
        QString name = pack.info.Text(NVersionText::internalName);
        // A pack with an empty internal name is listed by its file name, e.g. "de.lng" for a pack
        // at ".../de.lng".
        if (name.isEmpty()) name = QFileInfo(pack.path).fileName();
        choices.push_back({name, pack.path});
    }
    return choices;
}

// chosen_ starts as a copy of current_, and chosenGrading_ as a copy of currentGrading_; both rely
// on the source member being declared first. An empty clock falls back to DateTime::Now.
CAppSettings::CAppSettings(std::vector<SLanguageChoice> languages, SAppSettingsValues current, QWidget* parent,
                           CClock now)
    : QDialog(parent), languages_(std::move(languages)), current_(std::move(current)), chosen_(current_),
      now_(now ? std::move(now) : CClock(DateTime::Now)), currentGrading_(Grading::DefaultTable()),
      chosenGrading_(currentGrading_)
{
    setWindowTitle(LoadString(StringId::settingsCaption));
    NameWindow(this, kDialogId);
    // The controls must exist before SelectCurrent writes into them. RefreshExample is still
    // needed afterwards: when both format indexes stay 0, setCurrentIndex emits no change signal
    // and the example title would stay empty.
    BuildControls();
    SelectCurrent();
    RefreshExample();
}

void CAppSettings::BuildControls()
{
    language_ = new QComboBox;
    for (const SLanguageChoice& choice : languages_) language_->addItem(choice.name);
    auto* languageLabel = new QLabel(LoadString(StringId::selectLanguage));
    languageLabel->setBuddy(language_);
    NameControl(language_, kLanguageId, languageLabel->text());

    folder_ = new QLineEdit;
    // Room for a usual path under the home folder.
    folder_->setMinimumWidth(folder_->fontMetrics().averageCharWidth() * 44);
    auto* folderLabel = new QLabel(LoadString(StringId::workingFolderLabel));
    folderLabel->setBuddy(folder_);
    NameControl(folder_, kFolderId, folderLabel->text());
    auto* browse = new QPushButton(LoadString(StringId::browseButton));
    browse->setAutoDefault(false);  // Enter means OK everywhere
    NameControl(browse, kBrowseId, browse->text());
    connect(browse, &QPushButton::clicked, this, &CAppSettings::BrowseFolder);

    dateFormat_ = new QComboBox;
    // A combo index is the format index passed to DatePicture, TimePicture and DateTimeFormatCode,
    // so the items must keep this order.
    for (int i = 0; i < kDateFormatCount; ++i) dateFormat_->addItem(DatePicture(i));
    timeFormat_ = new QComboBox;
    for (int i = 0; i < kTimeFormatCount; ++i) timeFormat_->addItem(TimePicture(i));
    connect(dateFormat_, &QComboBox::currentIndexChanged, this, &CAppSettings::RefreshExample);
    connect(timeFormat_, &QComboBox::currentIndexChanged, this, &CAppSettings::RefreshExample);

    example_ = new QGroupBox;
    NameControl(example_, kExampleId);
    auto* formats = new QHBoxLayout(example_);
    formats->addWidget(FormatGroup(LoadString(StringId::dateFormatLabel), dateFormat_, kDateFormatId));
    formats->addWidget(FormatGroup(LoadString(StringId::timeFormatLabel), timeFormat_, kTimeFormatId));

    suggest_ = new QCheckBox(LoadString(StringId::suggestFirstArrival));
    NameControl(suggest_, kSuggestId, suggest_->text());

    auto* connection = new QGroupBox(LoadString(StringId::instrumentConnection));
    fastLink_ = new QCheckBox(LoadString(StringId::fastLink));
    // Why one would turn it off: a poor cable loses bytes at the fast rates.
    fastLink_->setToolTip(LoadString(StringId::fastLinkTip));
    NameControl(fastLink_, kFastLinkId, fastLink_->text());
    auto* connectionLayout = new QVBoxLayout(connection);
    connectionLayout->addWidget(fastLink_);

    auto* archive = new QGroupBox(LoadString(StringId::archiveSettingsGroup));
    archive_ = new QLineEdit;
    // An empty field stands for the default archive file, so the placeholder and tooltip show that
    // file's path.
    const QString defaultFile = QString::fromStdString(Archive::DefaultArchiveFile().string());
    archive_->setPlaceholderText(defaultFile);
    archive_->setToolTip(ToQString(Text::Format(Strings::Load(StringId::archiveSettingsHint), {defaultFile.toStdU16String()})));
    auto* archiveLabel = new QLabel(LoadString(StringId::archiveSettingsLocation));
    archiveLabel->setBuddy(archive_);
    NameControl(archive_, kArchiveId, archiveLabel->text());
    auto* archiveBrowse = new QPushButton(LoadString(StringId::archiveSettingsBrowse));
    archiveBrowse->setAutoDefault(false);
    NameControl(archiveBrowse, kArchiveBrowseId, archiveBrowse->text());
    connect(archiveBrowse, &QPushButton::clicked, this, &CAppSettings::BrowseArchive);
    archiveDownloads_ = new QCheckBox(LoadString(StringId::archiveSettingsDownloads));
    NameControl(archiveDownloads_, kArchiveDownloadsId, archiveDownloads_->text());
    auto* archiveLayout = new QGridLayout(archive);
    archiveLayout->addWidget(archiveLabel, 0, 0);
    archiveLayout->addWidget(archive_, 0, 1);
    archiveLayout->addWidget(archiveBrowse, 0, 2);
    archiveLayout->addWidget(archiveDownloads_, 1, 0, 1, 3);
    archiveLayout->setColumnStretch(1, 1);

    grading_ = new CGradingEditor;
    // Shows the default table until the caller supplies one through SetGrading.
    grading_->SetTable(currentGrading_);

    auto* buttons = new QDialogButtonBox;
    QPushButton* reset = AddButton(buttons, StringId::settingsReset, QDialogButtonBox::ResetRole, kResetId);
    QPushButton* ok = AddButton(buttons, StringId::shellOk, QDialogButtonBox::AcceptRole, kOkId);
    AddButton(buttons, StringId::shellCancel, QDialogButtonBox::RejectRole, kCancelId);
    reset->setAutoDefault(false);
    ok->setDefault(true);
    connect(reset, &QPushButton::clicked, this, &CAppSettings::Reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAppSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAppSettings::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(language_, 0, 1, 1, 2);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(folder_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(example_, 2, 0, 1, 3);
    grid->addWidget(suggest_, 3, 0, 1, 3);
    grid->addWidget(connection, 4, 0, 1, 3);
    grid->addWidget(archive, 5, 0, 1, 3);
    grid->addWidget(grading_, 6, 0, 1, 3);
    grid->addWidget(buttons, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The explicit chain runs through the grading editor's own controls between the archive check
    // box and Reset. setTabOrder is applied to each neighbouring pair in turn.
    std::vector<QWidget*> order = {language_,  folder_,   browse,        dateFormat_,      timeFormat_,
                                   suggest_,   fastLink_, archive_,      archiveBrowse,    archiveDownloads_};
    for (QWidget* w : grading_->TabChain()) order.push_back(w);
    order.push_back(reset);
    order.push_back(ok);
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void CAppSettings::SelectCurrent()
{
    // Without a break the last matching entry wins; when no entry matches the stored file, the
    // built-in language (0) is selected.
    int selected = 0;
    for (std::size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].file == current_.languageFile) selected = static_cast<int>(i);
    language_->setCurrentIndex(selected);
    // Both lists are derived from the one stored format code, which accept rebuilds from the two
    // indexes.
    dateFormat_->setCurrentIndex(DateFormatIndex(current_.dateTimeFormat));
    timeFormat_->setCurrentIndex(TimeFormatIndex(current_.dateTimeFormat));
    folder_->setText(current_.workingFolder);
    suggest_->setChecked(current_.suggestFirstArrival);
    fastLink_->setChecked(current_.fastLink);
    // The field shows the location with any password removed; accept relies on comparing against
    // this same text.
    archive_->setText(ShownLocation());
    archiveDownloads_->setChecked(current_.archiveDownloads);
}

QString CAppSettings::ShownLocation() const
{
    return QString::fromStdString(Archive::WithoutPassword(current_.archiveLocation.toStdString()));
}

void CAppSettings::BrowseArchive()
{
    // With an empty field the file dialog opens at the default archive file.
    const QString start = archive_->text().isEmpty()
                              ? QString::fromStdString(Archive::DefaultArchiveFile().string())
                              : archive_->text();
    // DontConfirmOverwrite lets an existing archive file be chosen without an overwrite prompt.
    // The filter offers *.sqlite and *.db files, then all files.
    const QString file = QFileDialog::getSaveFileName(
        this, LoadString(StringId::archiveChooseFile), start,
        LoadString(StringId::archiveFileFilter) + QStringLiteral(" (*.sqlite *.db);;*"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    // Cancelling the file dialog returns an empty string and leaves the field as it was.
    if (!file.isEmpty()) archive_->setText(file);
}

// Reset chooses the built-in language, the first formats, the suggested
// first arrival and the fast link on; the folder has no default the user
// would want back.
void CAppSettings::Reset()
{
    language_->setCurrentIndex(0);
    dateFormat_->setCurrentIndex(0);
    timeFormat_->setCurrentIndex(0);
    suggest_->setChecked(true);
    fastLink_->setChecked(true);
    // Called directly because setCurrentIndex on an index already selected emits no change signal.
    // The archive fields and the grading are not reset.
    RefreshExample();
}

void CAppSettings::BrowseFolder()
{
    // The folder dialog starts at the text in the field; cancelling leaves the field unchanged.
    const QString folder =
        QFileDialog::getExistingDirectory(this, LoadString(StringId::chooseWorkingFolder), folder_->text());
    if (!folder.isEmpty()) folder_->setText(folder);
}

void CAppSettings::RefreshExample()
{
    // The example formats the clock's current time with both selected pictures, and is placed
    // after the label, two spaces apart.
    const QString example = FormatWithPictures(now_(), DatePicture(dateFormat_->currentIndex()),
                                               TimePicture(timeFormat_->currentIndex()));
    example_->setTitle(LoadString(StringId::dateTimeFormatLabel) + QStringLiteral("  ") + example);
}

// Sets the shown, current and chosen tables alike, so GradingChanged stays false unless OK reads a
// different table.
void CAppSettings::SetGrading(const TGradingTable& table)
{
    currentGrading_ = table;
    chosenGrading_ = table;
    grading_->SetTable(table);
}

void CAppSettings::accept()
{
    // The folder is checked only when it differs from the stored one. An unchanged folder is
    // accepted even if it would now fail CheckWorkingFolder. A nonzero message id means a problem.
    const QString folder = folder_->text().trimmed();
    if (folder != current_.workingFolder) {
        if (const int problem = FolderProblemText(CheckWorkingFolder(folder))) {
            ExecMessageBox(ErrorMessage(problem, StringId::programErrorCaption), this);
            folder_->setFocus();
            return;
        }
    }
    // Bad rows show a message and then place the cursor in the offending row's name or bound cell.
    const SGradingRowsResult grading = grading_->Read();
    if (grading.check != gcOk) {
        const auto [text, column] = GradingFault(grading.check);
        ExecMessageBox(ErrorMessage(text, StringId::qualityGrading), this);
        grading_->FocusCell(grading.row, column);
        return;
    }
    // Left as shown, the stored location stays (with a password it may hold).
    const QString location = archive_->text().trimmed();
    // Trimmed text equal to the password-free form of the stored location means the user left it
    // alone, so the stored text is kept.
    const QString chosenLocation = location == ShownLocation().trimmed() ? current_.archiveLocation : location;
    std::string wrong;
    // Only a location that differs from the stored one is parsed. On failure `wrong` holds the
    // text quoted in the message.
    if (chosenLocation != current_.archiveLocation &&
        !Archive::ParseArchiveLocation(chosenLocation.toStdString(), wrong)) {
        const QString text =
            ToQString(Text::Format(Strings::Load(StringId::archiveBadLocation), {Text::FromUtf8(wrong)}));
        ExecMessageBox({LoadString(StringId::archiveSettingsGroup), text, QMessageBox::Critical, QMessageBox::Ok},
                       this);
        archive_->setFocus();
        return;
    }
    // Every check has passed at this point, so a rejected OK never leaves chosen_ half written.
    chosenGrading_ = grading.table;
    chosen_.archiveLocation = chosenLocation;
    chosen_.archiveDownloads = archiveDownloads_->isChecked();
    // max guards against -1 (no selection). at() relies on the list holding at least the built-in
    // entry.
    const int language = std::max(0, language_->currentIndex());
    chosen_.languageFile = languages_.at(static_cast<std::size_t>(language)).file;
    chosen_.dateTimeFormat = DateTimeFormatCode(dateFormat_->currentIndex(), timeFormat_->currentIndex());
    chosen_.workingFolder = folder;
    chosen_.suggestFirstArrival = suggest_->isChecked();
    chosen_.fastLink = fastLink_->isChecked();
    QDialog::accept();
}
