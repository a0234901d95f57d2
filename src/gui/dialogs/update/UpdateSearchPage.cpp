/*
 * Builds the search page's labels and keeps a four-state record of the search that QWizard reads
 * back. isComplete() is false only while searching, and nextId() leads onward only after a find,
 * so "Next >" follows a found installer and "Finish" any other end. The wizard drives the page:
 * entering it emits entered(), and the Show methods change the labels and, through SetState, the
 * state. The constructor calls ShowConnecting, so a new page starts in the searching state.
 */
#include "gui/dialogs/update/UpdateSearchPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/dialogs/update/UpdateTexts.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kPageResource = 22001;
constexpr int kHeadingControl = 22013;
constexpr int kStatusControl = 22003;
constexpr int kResultControl = 22006;
constexpr int kNoticeControl = 60390;

}  // namespace

CUpdateSearchPage::CUpdateSearchPage(const QString& productName, QWidget* parent)
    : QWizardPage(parent), product_(productName)
{
    setTitle(LoadString(StringId::searchingUpdatesTitle));
    setWindowTitle(title());
    NameWindow(this, kPageResource);

    heading_ = MakeTextLabel(this, kHeadingControl);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    notice_ = MakeTextLabel(this, kNoticeControl);
    notice_->setStyleSheet(QStringLiteral("QLabel { color: #a40000; margin-bottom: 8px; }"));
    notice_->hide();
    status_ = MakeTextLabel(this, kStatusControl);
    result_ = MakeTextLabel(this, kResultControl);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(notice_);
    layout->addWidget(status_);
    layout->addSpacing(12);
    layout->addWidget(result_);
    layout->addStretch(1);
    ShowConnecting();
}

void CUpdateSearchPage::initializePage()
{
    Q_EMIT entered();
}

bool CUpdateSearchPage::isComplete() const
{
    return state_ != NState::searching;
}

int CUpdateSearchPage::nextId() const
{
    // QWizard treats -1 as "no next page", so a failed search or one with no update can only
    // finish.
    return state_ == NState::found ? QWizardPage::nextId() : -1;
}

void CUpdateSearchPage::ShowConnecting()
{
    SetLabelText(heading_, Formatted(StringId::searchingUpdateFor, product_));
    heading_->show();
    SetLabelText(status_, LoadString(StringId::updateConnecting));
    status_->show();
    result_->hide();
    SetState(NState::searching);
}

void CUpdateSearchPage::ShowReceiving()
{
    SetLabelText(status_, LoadString(StringId::receivingUpdateInfo));
}

void CUpdateSearchPage::ShowNotice(const QString& text)
{
    SetLabelText(notice_, text);
    // An empty text hides the notice again, so the same call both sets and clears it.
    notice_->setVisible(!text.isEmpty());
}

void CUpdateSearchPage::ShowFailure(const QString& error)
{
    // Only the heading goes; the status label stays visible to carry the error, and the result
    // stays hidden as ShowConnecting left it.
    heading_->hide();
    SetLabelText(status_, error);
    SetState(NState::failed);
}

void CUpdateSearchPage::ShowNoUpdate()
{
    SetLabelText(result_, Formatted(StringId::noUpdateAvailable, product_));
    ShowResult();
    SetState(NState::none);
}

void CUpdateSearchPage::ShowFound(const QString& newVersion, const QString& ownVersion)
{
    SetLabelText(result_, Formatted(StringId::newerVersionFound, product_, newVersion, ownVersion));
    ShowResult();
    SetState(NState::found);
}

void CUpdateSearchPage::ShowStopping()
{
    SetLabelText(status_, LoadString(StringId::stopping));
}

void CUpdateSearchPage::ShowResult()
{
    // The search is over: a status still saying "Receiving..." would read as busy.
    status_->hide();
    result_->show();
}

void CUpdateSearchPage::SetState(NState state)
{
    state_ = state;
    // The wizard offers "Next >" or "Finish" from nextId(); it asks again here.
    setFinalPage(state != NState::found);
    // This makes QWizard re-read isComplete() and nextId(). After ShowFound, for example, the
    // state is found, isComplete() is true and nextId() gives the next page, so "Next >" becomes
    // usable.
    Q_EMIT completeChanged();
}
