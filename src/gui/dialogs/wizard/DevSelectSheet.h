#pragma once
// CDevSelectSheet: the device selection wizard. The port page asks how the
// instrument is connected, the result page searches on the device thread
// and lists the instruments found; Finish hands the chosen one to the
// caller. The choices are remembered in the settings group of the key the
// caller names (SettingsKey.h maps the registry path onto the store).
//
// User-interface thread. Run shows the wizard modally; the search itself
// runs on the device thread and reaches the result page as queued calls.
// The sheet owns every instrument found until Run hands the chosen one
// over; the others are deleted when the page is left or the sheet ends.

#include <QWizard>

#include <memory>
#include <optional>
#include <string>

#include "gui/dialogs/wizard/ConnWizardSettings.h"
#include "session/ConnectWizard.h"

class CDevFoundPage;
class CPortSelectPage;
class ISettingsStore;

namespace Device {
class CZvDevice;
}

class CDevSelectSheet : public QWizard, public IConnectWizard {
    Q_OBJECT
public:
    /// Page ids: the sheet starts at the port page, as the connection asks.
    static constexpr int kPortPage = 2;
    static constexpr int kFoundPage = 3;
    /// Control ids of the sheet's own buttons.
    static constexpr int kBackButtonId = 12323;
    static constexpr int kNextButtonId = 12324;
    static constexpr int kFinishButtonId = 12325;
    static constexpr int kCancelButtonId = 2;
    /// The sheet has no dialog resource; it is named after its caption's string.
    static constexpr int kSheetId = 143;

    /// `settings` must outlive the sheet.
    CDevSelectSheet(QWidget* parent, ISettingsStore& settings);
    ~CDevSelectSheet() override;

    /// Reads the choices of `settingsKey`'s group, presets `deviceType`,
    /// runs modally and writes the choices back whatever the ending. The
    /// chosen instrument with its serial port after Finish; nothing else.
    std::optional<SWizardResult> Run(const std::u16string& settingsKey, const std::u16string& caption,
                                     int deviceType) override;

    /// The choices the pages start from and store into.
    SConnWizardSettings& Choices() { return choices_; }
    const SConnWizardSettings& Choices() const { return choices_; }
    /// The sheet's driver: an empty one of the device type made by the port
    /// page, or after Finish the chosen instrument. May be null.
    Device::CZvDevice* Driver() const { return driver_.get(); }
    /// Sets the empty driver the port page makes.
    void SetTemplateDriver(std::unique_ptr<Device::CZvDevice> driver);
    /// Finish: the chosen instrument and its serial port replace the driver.
    void SetChosenDriver(std::unique_ptr<Device::CZvDevice> driver, int port);
    /// The port page's Help button is hidden (always in this program).
    bool HelpHidden() const { return helpHidden_; }
    void SetHelpHidden(bool hidden) { helpHidden_ = hidden; }

    CPortSelectPage& PortPage() const { return *portPage_; }
    CDevFoundPage& FoundPage() const { return *foundPage_; }

    /// Cancel, Escape or closing the window: the running search is cancelled first.
    void reject() override;

Q_SIGNALS:
    /// The port page's Help button was pressed.
    void helpRequested();

private:
    void SetUpButtons();

    ISettingsStore& settings_;
    SConnWizardSettings choices_;
    std::unique_ptr<Device::CZvDevice> driver_;
    bool chosen_ = false;  // driver_ is the instrument the user finished with
    int chosenPort_ = 0;
    bool helpHidden_ = true;
    CPortSelectPage* portPage_;
    CDevFoundPage* foundPage_;
};
