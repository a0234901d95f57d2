/*
 * Runs the result page. Entering it posts StartSearch, which takes a fresh search number from the
 * relay, builds a request from the sheet's driver type and choices, and submits it to the device
 * thread. Reports come back through the relay as queued calls. Each handler drops a report whose
 * number is not search_, so a cancelled or replaced search cannot touch the page. listed_ keeps
 * the found drivers in list-row order, and SelectedRow ties the two together. searching_ gates the
 * controls, isComplete and Back, and validatePage moves the chosen driver into the sheet.
 */
#include "gui/dialogs/wizard/DevFoundPage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/Text.h"
#include "device/ZvDevice.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchEventText.h"
#include "gui/dialogs/wizard/DevFoundEntry.h"
#include "gui/dialogs/wizard/DevSelectSheet.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Waits for the device thread as long as the wizard's Cancel does.
constexpr int kCancelWaitMs = 8000;

// The core's texts break lines with CR LF; the edits want LF alone.
QString DisplayText(const std::u16string& text)
{
    return ToQString(Text::ReplaceAll(text, u"\r\n", u"\n"));
}

QPlainTextEdit* ReadOnlyText(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    // Tab moves the focus on instead of staying in the edit, so keyboard users can pass through
    // the page.
    edit->setTabChangesFocus(true);
    return edit;
}

// Shows "name:<tab>value" lines as a table: the tab stop lies past the longest name.
void SetTabbedText(QPlainTextEdit& edit, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, edit.fontMetrics().horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
    edit.setTabStopDistance(widest + edit.fontMetrics().horizontalAdvance(QStringLiteral("  ")));
    edit.setPlainText(text);
}

}  // namespace

CDevFoundPage::CDevFoundPage(CDevSelectSheet& sheet)
    : sheet_(sheet),
      relay_(this, {[this](int search, const Device::SSearchEvent& e) { OnSearchEvent(search, e); },
                    [this](int search, SFoundDevice& found) { OnDeviceFound(search, found); },
                    [this](int search) { OnSearchEnded(search); }})
{
    setTitle(LoadString(StringId::searchResultTitle));
    NameWindow(this, kResourceId);
    setAccessibleName(title());  // a page's title is no window title
    BuildControls();
}

CDevFoundPage::~CDevFoundPage()
{
    // The search is cancelled before detaching. Jobs then stop while the relay can still drop late
    // reports, and after Detach nothing more is posted to this page.
    CancelSearch();
    relay_.Detach();
}

void CDevFoundPage::BuildControls()
{
    status_ = ReadOnlyText(this);
    status_->setToolTip(LoadString(StringId::searchStatusTip));
    // The status edit keeps at most 200 lines, so a long scan cannot grow it without bound.
    status_->setMaximumBlockCount(200);
    NameControl(status_, kStatusText, LoadString(StringId::searchStatusTip));

    listLabel_ = new QLabel(LoadString(StringId::selectDeviceLabel), this);
    list_ = new QListWidget(this);
    list_->setToolTip(LoadString(StringId::deviceListTip));
    listLabel_->setBuddy(list_);
    NameControl(list_, kDeviceList, listLabel_->text());

    infoLabel_ = new QLabel(LoadString(StringId::deviceInfoLabel), this);
    info_ = ReadOnlyText(this);
    info_->setToolTip(LoadString(StringId::deviceInfoTip));
    infoLabel_->setBuddy(info_);
    NameControl(info_, kInfoText, infoLabel_->text());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_, 2);
    layout->addWidget(listLabel_);
    layout->addWidget(list_, 2);
    layout->addWidget(infoLabel_);
    layout->addWidget(info_, 3);

    setTabOrder(status_, list_);
    setTabOrder(list_, info_);

    // Ctrl+click takes the selection away without changing the current row.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        ShowSelected();
        UpdateButtons();
    });
}

void CDevFoundPage::initializePage()
{
    ClearFound();
    status_->clear();
    // The search starts once the page is shown, as a posted call.
    QMetaObject::invokeMethod(this, &CDevFoundPage::StartSearch, Qt::QueuedConnection);
}

void CDevFoundPage::cleanupPage()
{
    CancelSearch();
    ClearFound();
    status_->clear();
}

void CDevFoundPage::ClearFound()
{
    {
        // Signals are blocked so that clearing does not run ShowSelected and UpdateButtons midway;
        // info_ is cleared explicitly below instead.
        const QSignalBlocker quiet(list_);
        list_->clear();
    }
    // listed_ is emptied together with the list so that rows and entries stay paired; its drivers
    // are deleted here.
    listed_.clear();
    info_->clear();
}

void CDevFoundPage::StartSearch()
{
    // Only while the page is shown: the wizard may have ended meanwhile.
    if (sheet_.currentPage() != this || !sheet_.isVisible()) return;
    ClearFound();
    // The summary restarts, so PortFailure reflects only this search's events.
    summary_ = Device::CSearchSummary();
    // The new number is taken before submitting, so reports of an earlier search that are still
    // queued are ignored.
    search_ = relay_.NextSearch();
    SetSearching(true);
    const Device::CZvDevice* driver = sheet_.Driver();
    const SConnWizardSettings& choices = sheet_.Choices();
    Device::SSearchRequest request;
    // A template driver made by the port page decides the type; without one, the remembered choice
    // is used.
    request.deviceType = driver ? driver->GetType() : choices.deviceType;
    request.searchAll = choices.scan;
    request.stopAtFirst = choices.stopAtFirst;
    request.port = choices.port;
    // If the job is not accepted, the end is handled at once as an empty search, which leads to
    // the retry question.
    if (!Device::SubmitSearch(&relay_, &request)) OnSearchEnded(search_);
}

void CDevFoundPage::CancelSearch()
{
    if (!searching_) return;
    Device::CancelJobs(kCancelWaitMs);
    search_ = relay_.NextSearch();  // what the cancelled search still posted is ignored
    SetSearching(false);
}

void CDevFoundPage::OnSearchEvent(int search, const Device::SSearchEvent& event)
{
    if (search != search_) return;
    summary_.Add(event);
    SetStatus(Device::SearchEventText(event));
}

void CDevFoundPage::OnDeviceFound(int search, SFoundDevice& found)
{
    // Reports of other searches and reports whose driver is null are skipped.
    if (search != search_ || !found.driver) return;
    if (!found.identified) {
        status_->appendPlainText(LoadString(StringId::badConnection));
        // An instrument that did not answer the identification again is not listed, and its driver
        // is deleted here.
        found.driver.reset();
        return;
    }
    // A port number of 0 falls back to the typed COM port; e.g. an "IP:" instrument gets
    // choices.port.
    const int port = found.port > 0 ? found.port : sheet_.Choices().port;
    // The entry is appended before the item is created. When setCurrentItem then triggers
    // ShowSelected, the new row already has its entry in listed_.
    listed_.push_back(SListed{std::move(found.driver), port});
    auto* item = new QListWidgetItem(ToQString(DeviceEntryText(found.info, found.portText)), list_);
    item->setToolTip(item->text());
    list_->setCurrentItem(item);
}

void CDevFoundPage::OnSearchEnded(int search)
{
    if (search != search_) return;
    SetSearching(false);
    if (!listed_.empty()) {
        SetStatus(Strings::Load(StringId::searchFoundDevices));
        // If no entry is selected, the first row becomes current and is selected.
        if (SelectedRow() < 0) list_->setCurrentRow(0);
        ShowSelected();
        list_->setFocus();
        UpdateButtons();
        return;
    }
    // When nothing is found, a port that could not be opened is reported instead of the plain "no
    // device" text.
    const std::optional<Device::SSearchEvent> failure = summary_.PortFailure();
    SetStatus(failure ? Strings::Load(StringId::searchPortNotOpened) + u"\r\n" + Device::SearchOutcomeText(*failure)
                      : Strings::Load(StringId::searchNoDevice));
    AskRetry();
}

void CDevFoundPage::AskRetry()
{
    auto* box = new QMessageBox(QMessageBox::Question, sheet_.windowTitle(),
                                LoadString(StringId::noDeviceRetryQuestion), QMessageBox::NoButton, this);
    // The box deletes itself on close. open() returns at once, and the answer arrives through
    // finished.
    box->setAttribute(Qt::WA_DeleteOnClose);
    NameWindow(box, StringId::noDeviceRetryQuestion);  // the box is named after its question
    QPushButton* retry = box->addButton(LoadString(StringId::retryButton), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(LoadString(StringId::dialogCancel), QMessageBox::RejectRole);
    NameControl(retry, kRetryButton, retry->text());
    NameControl(cancel, kCancelButton, cancel->text());
    box->setDefaultButton(retry);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this, [this, box, retry] {
        // Only Retry starts a new search; any other ending leaves the empty result as it is.
        if (box->clickedButton() == static_cast<QAbstractButton*>(retry)) StartSearch();
    });
    box->open();
}

int CDevFoundPage::SelectedRow() const
{
    const QListWidgetItem* item = list_->currentItem();
    // The current item counts only while it is selected, because Ctrl+click can deselect it while
    // keeping it current.
    const int row = item && item->isSelected() ? list_->row(item) : -1;
    // A row beyond listed_ gives -1, so callers may index listed_ with any non-negative result.
    return row < static_cast<int>(listed_.size()) ? row : -1;
}

void CDevFoundPage::ShowSelected()
{
    const int row = SelectedRow();
    if (row < 0) {
        info_->clear();
        return;
    }
    SetTabbedText(*info_, DisplayText(listed_[static_cast<std::size_t>(row)].driver->GetInfoText()));
}

void CDevFoundPage::SetSearching(bool searching)
{
    searching_ = searching;
    // While a search runs, the list and info controls are disabled, so no choice can be made from
    // a partial list.
    listLabel_->setEnabled(!searching);
    list_->setEnabled(!searching);
    infoLabel_->setEnabled(!searching);
    info_->setEnabled(!searching);
    UpdateButtons();
}

// The sheet sets its buttons from isComplete and its history whenever a
// page reports a change; Back is then taken away again while searching.
void CDevFoundPage::UpdateButtons()
{
    Q_EMIT completeChanged();
    // Back is changed only while this page is current, because the sheet's buttons serve whichever
    // page is shown.
    if (sheet_.currentPage() != this) return;
    if (QAbstractButton* back = sheet_.button(QWizard::BackButton)) back->setEnabled(!searching_);
}

bool CDevFoundPage::isComplete() const
{
    return !searching_ && SelectedRow() >= 0;
}

bool CDevFoundPage::validatePage()
{
    if (!isComplete()) return false;
    // isComplete has just ensured that SelectedRow is valid. Moving the entry out leaves a null
    // driver, which ClearFound then discards.
    SListed chosen = std::move(listed_[static_cast<std::size_t>(SelectedRow())]);
    sheet_.SetChosenDriver(std::move(chosen.driver), chosen.port);
    ClearFound();  // the instruments not chosen are let go with their ports
    return true;
}

void CDevFoundPage::SetStatus(const std::u16string& text)
{
    // The whole status is replaced, unlike the bad-connection lines, which are appended.
    status_->setPlainText(DisplayText(text));
}
