#pragma once
// CPortSelectPage: the wizard's first page, "Choose communication type":
// the interfaces the instrument offers, scanning every serial port or one
// typed port number, stopping at the first instrument. User-interface thread.

#include <QWizardPage>

#include <vector>

#include "gui/dialogs/wizard/PortSelectRules.h"

class CDevSelectSheet;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CPortSelectPage : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int kResourceId = 21030;
    static constexpr int kInterfaceList = 21022;
    static constexpr int kScanBox = 21024;
    static constexpr int kAddressEdit = 21025;
    static constexpr int kStopBox = 21026;
    static constexpr int kPortEdit = 21027;
    static constexpr int kPortList = 21032;
    static constexpr int kHelpButton = 21020;

    explicit CPortSelectPage(CDevSelectSheet& sheet);

    /// Makes the sheet's driver when it has none, lists its interfaces and
    /// shows the sheet's choices.
    void initializePage() override;
    /// Next: a port number outside 1-9999 is refused with a message;
    /// otherwise the choices are stored in the sheet.
    bool validatePage() override;
    /// An interface is chosen.
    bool isComplete() const override;

private:
    void BuildControls();
    void UpdateEnabling();
    int CurrentInterface() const;
    void TellPortRange();
    void ListPorts();
    void PortChosen();

    CDevSelectSheet& sheet_;
    std::vector<SInterfaceEntry> entries_;
    QListWidget* interfaces_;
    QCheckBox* scan_;
    QLabel* portLabel_;
    QLabel* portsLabel_;
    QListWidget* ports_;
    QLineEdit* port_;
    QLabel* addressLabel_;
    QLineEdit* address_;
    QCheckBox* stopAtFirst_;
    QPushButton* help_;
};
