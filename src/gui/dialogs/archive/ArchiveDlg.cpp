/*
 * Builds the archive dialog's search form, result grid and buttons, and runs each search, add,
 * open and CSV export of the archive. Every archive job first reads the archive's location from
 * the settings through Location, then hands the work to the shared worker with callbacks;
 * SetWorking disables the buttons while a job runs and EndJob releases them and signals jobEnded.
 * Callbacks hold the dialog by QPointer and do nothing once it is gone. Closing or destroying the
 * dialog while working cancels the worker's job.
 */
#include "gui/dialogs/archive/ArchiveDlg.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

#include "archive/ArchiveColumns.h"
#include "archive/ArchiveEntries.h"
#include "archive/ArchiveLocation.h"
#include "archive/ArchiveProject.h"
#include "base/Places.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkDoc.h"
#include "gui/dialogs/archive/ArchiveResultsModel.h"
#include "gui/dialogs/archive/ArchiveSearch.h"
#include "gui/kit/ArchiveWorker.h"
#include "gui/kit/FileDialogFolders.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

namespace {

using namespace Archive;

// Ids naming the window, grid, status line and password note; Location finds the note again by the
// name "c" plus kNoteId.
constexpr int kDialogId = StringId::archiveDialogTitle;
constexpr int kGridId = StringId::archiveColumnRecord;
constexpr int kStatusId = StringId::archiveSearching;
constexpr int kNoteId = StringId::archivePasswordWithheld;

// The label is buddy to its field, and the field is named after the label's text id, so both can
// be found by that id.
QLabel* Label(int textId, QWidget* buddy)
{
    auto* label = new QLabel(LoadString(textId));
    label->setBuddy(buddy);
    NameControl(buddy, textId, label->text());
    return label;
}

// Minimum width in average characters of the field's font.
QLineEdit* Field(int widthInCharacters)
{
    auto* field = new QLineEdit;
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * widthInCharacters);
    return field;
}

QPushButton* Button(int textId)
{
    auto* button = new QPushButton(LoadString(textId));
    // Not auto-default, so Enter in a field reaches find_, the one default button.
    button->setAutoDefault(false);
    NameControl(button, textId, button->text());
    return button;
}

QDateTimeEdit* DateField(const QDateTime& value)
{
    auto* edit = new QDateTimeEdit(value);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Starts disabled; its check box enables it.
    edit->setEnabled(false);
    return edit;
}

// "from ... to ..." of two fields.
QHBoxLayout* Range(QWidget* low, QWidget* high)
{
    auto* row = new QHBoxLayout;
    row->addWidget(low);
    row->addWidget(new QLabel(LoadString(StringId::archiveRangeTo)));
    row->addWidget(high);
    return row;
}

}  // namespace

CArchiveDlg::CArchiveDlg(CArchiveWorker& worker, CSonarkDoc& doc, ISettingsStore& settings, QWidget* parent)
    : QDialog(parent), worker_(worker), doc_(doc), settings_(settings)
{
    setWindowTitle(LoadString(StringId::archiveDialogTitle));
    NameWindow(this, kDialogId);
    BuildControls();
    Location();  // shows where the archive is
    SetWorking(false);
}

CArchiveDlg::~CArchiveDlg()
{
    if (working_) worker_.Cancel();
}

void CArchiveDlg::BuildControls()
{
    where_ = new QLabel;
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* note = new QLabel;
    note->setWordWrap(true);
    note->setVisible(false);
    note->setStyleSheet(QStringLiteral("color: #a04000"));
    NameControl(note, kNoteId);

    // The arguments are minimum widths in average characters.
    serial_ = Field(12);
    element_ = Field(12);
    text_ = Field(20);
    grade_ = Field(10);
    // The dates start at midnight of today: from 30 days back, to 23:59 today; Find adds 59
    // seconds, so a "to" of 23:59 reaches 23:59:59.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    fromOn_ = new QCheckBox(LoadString(StringId::archiveFromLabel));
    from_ = DateField(today.addDays(-30));
    toOn_ = new QCheckBox(LoadString(StringId::archiveToLabel));
    to_ = DateField(today.addDays(1).addSecs(-60));
    NameControl(fromOn_, StringId::archiveFromLabel, fromOn_->text());
    NameControl(toOn_, StringId::archiveToLabel, toOn_->text());
    connect(fromOn_, &QCheckBox::toggled, from_, &QWidget::setEnabled);
    connect(toOn_, &QCheckBox::toggled, to_, &QWidget::setEnabled);
    velocityMin_ = Field(7);
    velocityMax_ = Field(7);
    strengthMin_ = Field(7);
    strengthMax_ = Field(7);
    // The upper range fields have no label of their own, so they take the ids derived in the
    // header.
    NameControl(velocityMax_, kVelocityMaxId);
    NameControl(strengthMax_, kStrengthMaxId);
    latest_ = new QCheckBox(LoadString(StringId::archiveLatestOnly));
    NameControl(latest_, StringId::archiveLatestOnly, latest_->text());
    find_ = Button(StringId::archiveFindButton);
    // Enter anywhere in the form starts a search, since the other buttons are made not
    // auto-default.
    find_->setDefault(true);
    connect(find_, &QPushButton::clicked, this, &CArchiveDlg::Find);

    auto* search = new QGroupBox(LoadString(StringId::archiveFindGroup));
    auto* fields = new QGridLayout(search);
    fields->addWidget(Label(StringId::archiveSerialLabel, serial_), 0, 0);
    fields->addWidget(serial_, 0, 1);
    fields->addWidget(Label(StringId::archiveElementLabel, element_), 0, 2);
    fields->addWidget(element_, 0, 3);
    fields->addWidget(Label(StringId::archiveGradeLabel, grade_), 0, 4);
    fields->addWidget(grade_, 0, 5);
    fields->addWidget(Label(StringId::archiveTextLabel, text_), 1, 0);
    fields->addWidget(text_, 1, 1, 1, 5);
    auto* dates = new QHBoxLayout;
    dates->addWidget(fromOn_);
    dates->addWidget(from_);
    dates->addSpacing(12);
    dates->addWidget(toOn_);
    dates->addWidget(to_);
    dates->addStretch(1);
    fields->addLayout(dates, 2, 0, 1, 6);
    fields->addWidget(Label(StringId::archiveVelocityLabel, velocityMin_), 3, 0);
    fields->addLayout(Range(velocityMin_, velocityMax_), 3, 1);
    fields->addWidget(Label(StringId::archiveStrengthLabel, strengthMin_), 3, 2);
    fields->addLayout(Range(strengthMin_, strengthMax_), 3, 3, 1, 3);
    auto* last = new QHBoxLayout;
    last->addWidget(latest_);
    last->addStretch(1);
    last->addWidget(find_);
    fields->addLayout(last, 4, 0, 1, 6);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    model_ = new CArchiveResultsModel(this);
    grid_ = new QTableView;
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    // Rows 6 pixels taller than a line; the grid is at least 110 average characters wide and 14
    // lines high.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->setMinimumSize(grid_->fontMetrics().averageCharWidth() * 110, grid_->fontMetrics().height() * 14);
    NameControl(grid_, kGridId);

    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NameControl(status_, kStatusId);
    progress_ = new QProgressBar;
    // Progress is counted in thousandths; AddOpenProject sets values in this range.
    progress_->setRange(0, 1000);
    progress_->setVisible(false);

    add_ = Button(StringId::archiveAddProjectButton);
    open_ = Button(StringId::archiveOpenButton);
    open_->setToolTip(LoadString(StringId::archiveNoneChosenOpensAll));
    export_ = Button(StringId::archiveExportButton);
    stop_ = Button(StringId::archiveStopButton);
    close_ = Button(StringId::archiveCloseButton);
    connect(add_, &QPushButton::clicked, this, &CArchiveDlg::AddOpenProject);
    connect(open_, &QPushButton::clicked, this, &CArchiveDlg::OpenAsProject);
    connect(export_, &QPushButton::clicked, this, &CArchiveDlg::ExportCsv);
    connect(stop_, &QPushButton::clicked, this, &CArchiveDlg::Stop);
    connect(close_, &QPushButton::clicked, this, &CArchiveDlg::reject);
    connect(grid_, &QTableView::doubleClicked, this, &CArchiveDlg::OpenAsProject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(open_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    buttons->addWidget(stop_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(where_);
    layout->addWidget(note);
    layout->addWidget(search);
    layout->addWidget(grid_, 1);
    auto* state = new QHBoxLayout;
    state->addWidget(status_, 1);
    state->addWidget(progress_);
    layout->addLayout(state);
    layout->addLayout(buttons);

    // Tab moves through the form in this order, ending at the buttons; each pair is chained by the
    // loop below.
    const std::vector<QWidget*> order = {serial_, element_,      grade_,       text_,        fromOn_, from_,
                                         toOn_,   to_,           velocityMin_, velocityMax_, strengthMin_,
                                         strengthMax_, latest_,  find_,        grid_,        add_,    open_,
                                         export_, stop_,        close_};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Reads the location from the settings on every call, so each job uses the settings of its own
// moment.
std::optional<SArchiveLocation> CArchiveDlg::Location()
{
    std::string error;
    const auto location = ArchiveLocationFromSettings(settings_, error);
    // Found by the "c<id>" name NameControl gave it in BuildControls.
    auto* note = findChild<QLabel*>(QStringLiteral("c%1").arg(kNoteId));
    if (!location) {
        // Without a location, the title stands in its place and the status says why.
        where_->setText(LoadString(StringId::archiveDialogTitle));
        ShowError(ToQString(Text::Format(Strings::Load(StringId::archiveBadLocation), {Text::FromUtf8(error)})));
        return std::nullopt;
    }
    where_->setText(ToQString(Text::Format(Strings::Load(StringId::archiveLocationShown),
                                           {Text::FromUtf8(location->Shown())})));
    if (note) {
        const std::u16string file = Text::FromUtf8(Places::SettingsFile().string());
        // The settings file is given twice to the message; the note shows only when the password
        // is not taken from the settings.
        note->setText(ToQString(Text::Format(Strings::Load(StringId::archivePasswordWithheld), {file, file})));
        note->setVisible(location->passwordWithheld);
    }
    return location;
}

const std::vector<SArchiveRecord>& CArchiveDlg::Results() const
{
    return model_->Records();
}

QString CArchiveDlg::StatusText() const
{
    return status_->text();
}

// Both the constructor and EndJob call this to release the buttons; the constructor must call it
// after BuildControls, since it reads model_.
void CArchiveDlg::SetWorking(bool working, bool progress)
{
    working_ = working;
    const bool results = !model_->Records().empty();
    find_->setEnabled(!working);
    // Adding needs objects in the open project; opening and export need listed records.
    add_->setEnabled(!working && doc_.Objects().GetCount() > 0);
    open_->setEnabled(!working && results);
    export_->setEnabled(!working && results);
    stop_->setEnabled(working);
    progress_->setVisible(working);
    // A job without steps shows a bar that moves without a measure.
    progress_->setRange(0, working && !progress ? 0 : 1000);
    progress_->setValue(0);
    setCursor(working ? Qt::BusyCursor : Qt::ArrowCursor);
}

void CArchiveDlg::ShowStatus(const QString& text)
{
    // Clears the red an earlier error left.
    status_->setStyleSheet(QString());
    status_->setText(text);
}

void CArchiveDlg::ShowError(const QString& text)
{
    status_->setStyleSheet(QStringLiteral("color: #b00000"));
    status_->setText(text);
}

void CArchiveDlg::EndJob()
{
    SetWorking(false);
    Q_EMIT jobEnded();
}

// Checks the form before any job: a wrong number or reversed range is reported with focus on its
// field, and no search starts.
void CArchiveDlg::Find()
{
    const auto location = Location();
    if (!location) return;
    SArchiveSearchFields fields;
    fields.serial = serial_->text();
    fields.element = element_->text();
    fields.text = text_->text();
    fields.grade = grade_->text();
    if (fromOn_->isChecked()) fields.from = from_->dateTime();
    // The minute shown reaches to its end.
    if (toOn_->isChecked()) fields.to = to_->dateTime().addSecs(59);
    fields.velocityMin = velocityMin_->text();
    fields.velocityMax = velocityMax_->text();
    fields.strengthMin = strengthMin_->text();
    fields.strengthMax = strengthMax_->text();
    fields.latestOnly = latest_->isChecked();
    // One record more than can be listed is asked for, so a full list can tell whether there were
    // more.
    const SArchiveSearch search = ArchiveSearchOf(fields, kShownRecords + 1);
    if (search.wrong != NSearchField::none) {
        const auto notANumber = [this](int label, QLineEdit* field) {
            ShowError(ToQString(Text::Format(Strings::Load(StringId::archiveNotANumber),
                                             {PlainLabel(LoadString(label)).toStdU16String(),
                                              field->text().toStdU16String()})));
            field->setFocus();
        };
        const auto reversed = [this](int label, QWidget* field) {
            ShowError(ToQString(Text::Format(Strings::Load(StringId::archiveReversedRange),
                                             {PlainLabel(LoadString(label)).toStdU16String()})));
            field->setFocus();
        };
        switch (search.wrong) {
        case NSearchField::velocityMin: notANumber(StringId::archiveVelocityLabel, velocityMin_); break;
        case NSearchField::velocityMax: notANumber(StringId::archiveVelocityLabel, velocityMax_); break;
        case NSearchField::strengthMin: notANumber(StringId::archiveStrengthLabel, strengthMin_); break;
        case NSearchField::strengthMax: notANumber(StringId::archiveStrengthLabel, strengthMax_); break;
        case NSearchField::dates: reversed(StringId::archiveFromLabel, from_); break;
        case NSearchField::velocity: reversed(StringId::archiveVelocityLabel, velocityMin_); break;
        case NSearchField::strength: reversed(StringId::archiveStrengthLabel, strengthMin_); break;
        case NSearchField::none: break;
        }
        return;
    }
    SetWorking(true);
    ShowStatus(LoadString(StringId::archiveSearching));
    // The worker's callback may come after the dialog is gone; self then reads null and the
    // callback returns at once.
    const QPointer<CArchiveDlg> self(this);
    worker_.Find(*location, search.filter, [self](std::vector<SArchiveRecord> records, const SArchiveError& error) {
        if (!self) return;
        if (error) {
            self->ShowError(ToQString(error.message));
            self->EndJob();
            return;
        }
        // Example: 10001 records back are cut to 10000 and the status says the list is limited.
        const bool more = records.size() > kShownRecords;
        if (more) records.resize(kShownRecords);
        const int count = static_cast<int>(records.size());
        self->model_->SetRecords(std::move(records));
        self->grid_->resizeColumnsToContents();
        self->ShowStatus(more ? ToQString(Text::Format(Strings::Load(StringId::archiveLimited), {count}))
                              : ToQString(Strings::Counted(count, StringId::archiveOneRecord, StringId::archiveRecords)));
        self->EndJob();
    });
}

// Adds every object of the open project, graded with the settings' grading and tagged with the
// project's path.
void CArchiveDlg::AddOpenProject()
{
    const auto location = Location();
    if (!location) return;
    if (doc_.Objects().GetCount() == 0) {
        ShowError(LoadString(StringId::archiveNothingToAdd));
        return;
    }
    auto entries = ArchiveEntries(doc_.Objects(), Grading::Load(settings_), doc_.GetPath());
    // The object count and shown location are worked out now and copied into the callback, which
    // then needs nothing of the project.
    const std::u16string objects =
        Strings::Counted(static_cast<int>(entries.size()), StringId::oneObject, StringId::objectsCount);
    const std::u16string shown = Text::FromUtf8(location->Shown());
    SetWorking(true, true);
    ShowStatus(ToQString(Text::Format(Strings::Load(StringId::archiveAddingProgress), {0, static_cast<int>(entries.size())})));
    const QPointer<CArchiveDlg> self(this);
    worker_.Add(
        *location, std::move(entries), ArchiveSourceNow(),
        [self](int done, int total) {
            if (!self) return;
            // Done is widened to 64 bits before multiplying by 1000. Example: 3 of 8 gives 375; no
            // total fills the bar.
            self->progress_->setValue(total > 0 ? static_cast<int>(1000LL * done / total) : 1000);
            self->ShowStatus(ToQString(Text::Format(Strings::Load(StringId::archiveAddingProgress), {done, total})));
        },
        [self, objects, shown](const SAddResult& result, const SArchiveError& error) {
            if (!self) return;
            if (error) self->ShowError(ToQString(error.message));
            else
                self->ShowStatus(ToQString(Text::Format(Strings::Load(StringId::archiveAddedSummary),
                                                        {objects, shown, result.added, result.revised, result.unchanged})));
            self->EndJob();
        });
}

// Ids in listing order, not selection order. Example: rows 5 and 2 chosen of 10 give the ids of
// records 2 and 5; no row chosen gives all 10.
std::vector<std::int64_t> CArchiveDlg::ChosenIds() const
{
    const auto& records = model_->Records();
    std::set<int> rows;
    if (grid_->selectionModel())
        for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) rows.insert(index.row());
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (rows.empty() || rows.count(static_cast<int>(i))) ids.push_back(records[i].id);
    return ids;
}

void CArchiveDlg::OpenAsProject()
{
    // The grid stays enabled while working, so a double-click can arrive during a job; it is
    // ignored.
    if (working_) return;
    const auto location = Location();
    const std::vector<std::int64_t> ids = ChosenIds();
    if (!location || ids.empty()) return;
    SetWorking(true);
    ShowStatus(LoadString(StringId::archiveOpening));
    const QPointer<CArchiveDlg> self(this);
    worker_.Load(*location, ids, [self](std::unique_ptr<CSonarkData> objects, const SArchiveError& error) {
        if (!self) return;
        if (error) {
            self->ShowError(ToQString(error.message));
            self->EndJob();
            return;
        }
        SProjectImage image;
        MakeProjectImage(*objects, image);
        self->ShowStatus(QString());
        // The job ends before the project opens, so the buttons are usable again if OpenImage
        // declines.
        self->EndJob();
        // The project's own save question comes first; cancelled, the dialog stays.
        if (self->doc_.OpenImage(image)) self->accept();
    });
}

void CArchiveDlg::ExportCsv()
{
    if (model_->Records().empty()) return;
    std::optional<QString> path;
    // A chooser set with SetCsvPathChooser replaces the save dialog.
    if (askCsvPath_) {
        path = askCsvPath_();
    } else {
        // The dialog starts in the exports folder that CFileDialogFolders keeps, and Run returns
        // the chosen path.
        CFileDialogFolders folders(settings_, doc_);
        QFileDialog dialog(this, PlainLabel(LoadString(StringId::archiveExportButton)),
                           folders.StartFolder(NFolderKind::exports));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(LoadString(StringId::csvFileFilter) + QStringLiteral(" (*.csv)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        path = folders.Run(dialog, NFolderKind::exports);
    }
    if (!path || path->isEmpty()) return;
    try {
        // Writes all listed records, not only the chosen ones; a file error ends in the status
        // line, never in an exception out of here.
        WriteResultsCsv(path->toStdU16String(), model_->Records());
        ShowStatus(ToQString(Text::Format(Strings::Load(StringId::archiveCsvWritten), {path->toStdU16String()})));
    } catch (const StreamIO::CFileException& e) {
        ShowError(ToQString(Text::Format(Strings::Load(StringId::cannotWrite),
                                         {path->toStdU16String(), Text::FromUtf8(StreamIO::ErrorDescription(e.GetError()))})));
    }
}

void CArchiveDlg::Stop()
{
    // working_ is left as it is; it clears only when a job's callback calls EndJob.
    worker_.Cancel();
}

void CArchiveDlg::reject()
{
    // Cancelled first so no job keeps running for a dialog that has closed.
    if (working_) worker_.Cancel();
    QDialog::reject();
}
