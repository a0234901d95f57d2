/*
 * Builds and runs the device selection wizard. The constructor creates both pages and labels, tips
 * and names the four navigation buttons. Run loads the remembered choices, overrides the device
 * type and express, drops any earlier driver, restarts at the port page and executes modally.
 * Afterwards it saves the choices whatever the outcome. It returns the driver only when the dialog
 * was accepted and SetChosenDriver had marked a chosen instrument. reject cancels the result
 * page's search before closing.
 */
#include "gui/dialogs/wizard/DevSelectSheet.h"

#include <QAbstractButton>

#include "base/SettingsKey.h"
#include "base/SettingsStore.h"
#include "device/ZvDevice.h"
#include "device/search/DeviceThread.h"
#include "gui/dialogs/wizard/DevFoundPage.h"
#include "gui/dialogs/wizard/PortSelectPage.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

namespace {

struct SButton {
    QWizard::WizardButton which;
    int controlId;
    int textId;
    int tipId;
};

constexpr SButton kButtons[] = {
    {QWizard::BackButton, CDevSelectSheet::kBackButtonId, StringId::wizardBack, StringId::wizardBackTip},
    {QWizard::NextButton, CDevSelectSheet::kNextButtonId, StringId::wizardNext, StringId::wizardNextTip},
    {QWizard::FinishButton, CDevSelectSheet::kFinishButtonId, StringId::wizardFinish, StringId::wizardFinishTip},
    {QWizard::CancelButton, CDevSelectSheet::kCancelButtonId, StringId::cancel, StringId::wizardCancelTip},
};

// The buttons' texts come without a mnemonic; the first letter gets one
// (Cancel has Escape).
QString WithMnemonic(const QString& text, QWizard::WizardButton which)
{
    // Example: "Next" becomes "&Next", and "< Back" becomes "< &Back", because the mark goes
    // before the first letter; a text that already has "&" is left as it is.
    if (which == QWizard::CancelButton || text.contains(QLatin1Char('&'))) return text;
    QString marked = text;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i].isLetter()) {
            marked.insert(i, QLatin1Char('&'));
            break;
        }
    }
    return marked;
}

}  // namespace

CDevSelectSheet::CDevSelectSheet(QWidget* parent, ISettingsStore& settings)
    : QWizard(parent), settings_(settings), portPage_(new CPortSelectPage(*this)), foundPage_(new CDevFoundPage(*this))
{
    Device::ResetCancel();
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setPage(kPortPage, portPage_);
    setPage(kFoundPage, foundPage_);
    setStartId(kPortPage);
    SetUpButtons();
    setWindowTitle(LoadString(kSheetId));
    NameWindow(this, kSheetId);
    setMinimumSize(560, 440);
}

CDevSelectSheet::~CDevSelectSheet() = default;

void CDevSelectSheet::SetUpButtons()
{
    for (const SButton& b : kButtons) {
        setButtonText(b.which, WithMnemonic(LoadString(b.textId), b.which));
        // The button is fetched after its text is set, so the name below sees the text with its
        // mnemonic.
        QAbstractButton* button = this->button(b.which);
        button->setToolTip(LoadString(b.tipId));
        NameControl(button, b.controlId, button->text());
    }
}

std::optional<SWizardResult> CDevSelectSheet::Run(const std::u16string& settingsKey, const std::u16string& caption,
                                                  int deviceType)
{
    // A cancel of an earlier wizard must not stop this one's search.
    Device::ResetCancel();
    const std::string group = SettingsGroupOfKey(settingsKey);
    choices_ = LoadConnWizardSettings(settings_, group);
    // The caller's device type replaces the stored one, and express is switched off on every run.
    choices_.deviceType = deviceType;
    choices_.express = false;
    helpHidden_ = true;
    // Results of an earlier run are dropped, so a new run cannot return an old instrument.
    driver_.reset();
    chosen_ = false;
    chosenPort_ = 0;
    setWindowTitle(ToQString(caption));
    NameWindow(this, kSheetId);
    // A wizard that ended with Finish stays on its last page; start over.
    restart();

    // Acceptance alone is not enough: chosen_ is set only by SetChosenDriver with a non-null
    // driver.
    const bool finished = exec() == QDialog::Accepted && chosen_;
    // The driver's type, whether of a template or of a chosen instrument, is saved as the device
    // type for next time.
    if (driver_) choices_.deviceType = driver_->GetType();
    SaveConnWizardSettings(settings_, group, choices_);
    if (!finished) {
        driver_.reset();
        return std::nullopt;
    }
    // chosen_ is cleared because the driver moves out to the caller below.
    chosen_ = false;
    return SWizardResult{std::move(driver_), chosenPort_};
}

void CDevSelectSheet::SetTemplateDriver(std::unique_ptr<Device::CZvDevice> driver)
{
    driver_ = std::move(driver);
    // A template driver never counts as a chosen instrument.
    chosen_ = false;
}

void CDevSelectSheet::SetChosenDriver(std::unique_ptr<Device::CZvDevice> driver, int port)
{
    driver_ = std::move(driver);
    chosen_ = driver_ != nullptr;
    chosenPort_ = port;
}

void CDevSelectSheet::reject()
{
    // The search is cancelled before the dialog closes, so no report is handled by a closing
    // wizard.
    foundPage_->CancelSearch();
    QWizard::reject();
}
