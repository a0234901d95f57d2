/*
 * Builds the download page's labels and progress bar, which the wizard then drives. Entering the
 * page emits entered(), and the wizard's reports arrive through the Show and Set methods. The page
 * counts as complete only after ShowFailure or ShowVerdict calls End(); ShowStart clears that
 * again for a new download, and each change emits completeChanged so QWizard re-reads
 * isComplete().
 */
#include "gui/dialogs/update/UpdateDownloadPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "gui/dialogs/update/UpdateTexts.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

constexpr int kPageResource = 22000;
constexpr int kTitleControl = 22011;
constexpr int kBarControl = 22008;
constexpr int kTextControl = 22015;
constexpr int kVerdictControl = 60391;

}  // namespace

CUpdateDownloadPage::CUpdateDownloadPage(QWidget* parent) : QWizardPage(parent)
{
    setTitle(LoadString(StringId::downloadingTitle));
    setWindowTitle(title());
    NameWindow(this, kPageResource);

    title_ = MakeTextLabel(this, kTitleControl);
    bar_ = new QProgressBar(this);
    // SetPercent takes a percentage on this 0 to 100 range, so a value of 50 fills half the bar.
    bar_->setRange(0, 100);
    NameControl(bar_, kBarControl, LoadString(StringId::downloadingTitle));
    text_ = MakeTextLabel(this, kTextControl);
    verdict_ = MakeTextLabel(this, kVerdictControl);
    // Stays hidden until ShowVerdict or ShowStarting fills it, and ShowStart hides it again.
    verdict_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(text_);
    layout->addSpacing(12);
    layout->addWidget(verdict_);
    layout->addStretch(1);
}

void CUpdateDownloadPage::initializePage()
{
    Q_EMIT entered();
}

bool CUpdateDownloadPage::isComplete() const
{
    // False from ShowStart until End(); QWizard reads this to decide whether Finish is usable.
    return ended_;
}

void CUpdateDownloadPage::ShowStart(const QString& name)
{
    ended_ = false;
    SetLabelText(title_, Formatted(StringId::downloadingFile, name));
    bar_->setValue(0);
    SetLabelText(text_, QStringLiteral("0"));
    verdict_->hide();
    Q_EMIT completeChanged();
}

void CUpdateDownloadPage::ShowPlace(const QString& fileName)
{
    SetLabelText(title_, Formatted(StringId::downloadingFile, fileName));
}

void CUpdateDownloadPage::SetPercent(int percent)
{
    bar_->setValue(percent);
}

void CUpdateDownloadPage::SetProgressText(const QString& text)
{
    SetLabelText(text_, text);
}

void CUpdateDownloadPage::ShowFailure(const QString& error)
{
    SetLabelText(title_, error);
    End();
}

void CUpdateDownloadPage::ShowVerdict(const QString& text)
{
    SetLabelText(verdict_, text);
    // It stands out: the file must not be run.
    verdict_->setStyleSheet(QStringLiteral("QLabel { color: #a40000; font-weight: bold; }"));
    verdict_->show();
    End();
}

void CUpdateDownloadPage::ShowStarting(const QString& text)
{
    SetLabelText(verdict_, text);
    // The label is shared with ShowVerdict, so its warning style is cleared here. There is no
    // End() call, so the page stays incomplete and its buttons stay off.
    verdict_->setStyleSheet(QString());
    verdict_->show();
}

void CUpdateDownloadPage::ShowStopping()
{
    SetLabelText(text_, LoadString(StringId::stopping));
}

void CUpdateDownloadPage::End()
{
    ended_ = true;
    Q_EMIT completeChanged();
}
