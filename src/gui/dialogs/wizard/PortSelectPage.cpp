/*
 * Builds the wizard page where the user picks how the instrument is reached and which port to
 * search. BuildControls creates the widgets once. initializePage refills them from the sheet's
 * stored choices each time the page is entered. The interface list and the scan box drive
 * UpdateEnabling through PortControlsFor. validatePage writes the controls back into the sheet's
 * choices when Next is pressed. The sheet is held by reference, and its driver's port mask decides
 * which interfaces are offered.
 */
#include "gui/dialogs/wizard/PortSelectPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "device/ZvDevice.h"
#include "device/search/DeviceThread.h"
#include "streamio/PortListing.h"
#include "gui/dialogs/wizard/DevSelectSheet.h"
#include "gui/kit/ObjectNames.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"

CPortSelectPage::CPortSelectPage(CDevSelectSheet& sheet) : sheet_(sheet)
{
    setTitle(LoadString(StringId::chooseCommunicationType));
    NameWindow(this, kResourceId);
    setAccessibleName(title());  // a page's title is no window title
    BuildControls();
}

void CPortSelectPage::BuildControls()
{
    interfaces_ = new QListWidget(this);
    interfaces_->setToolTip(LoadString(StringId::interfaceTip));
    NameControl(interfaces_, kInterfaceList, title());

    scan_ = new QCheckBox(LoadString(StringId::scanPorts), this);
    scan_->setToolTip(LoadString(StringId::scanPortsTip));
    NameControl(scan_, kScanBox, scan_->text());

    portLabel_ = new QLabel(LoadString(StringId::portNumberLabel), this);
    port_ = new QLineEdit(this);
    // The validator accepts up to four digits and also empty text, so editing can pass through it.
    // The range 1-9999 and emptiness are checked later by ParsePortNumber in validatePage.
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), port_));
    // Wide enough for five digits plus 16 pixels for frame and padding.
    port_->setMaximumWidth(port_->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 16);
    port_->setToolTip(LoadString(StringId::portNumberTip));
    portLabel_->setBuddy(port_);
    NameControl(port_, kPortEdit, portLabel_->text());

    addressLabel_ = new QLabel(LoadString(StringId::ipAddressLabel), this);
    address_ = new QLineEdit(this);
    address_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), address_));
    address_->setMaximumWidth(address_->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255")) + 16);
    address_->setToolTip(LoadString(StringId::ipAddressTip));
    addressLabel_->setBuddy(address_);
    NameControl(address_, kAddressEdit, addressLabel_->text());

    // The ports this computer has, so that the number need not be guessed.
    portsLabel_ = new QLabel(LoadString(StringId::serialPortsFound), this);
    ports_ = new QListWidget(this);
    ports_->setToolTip(LoadString(StringId::serialPortsTip));
    // Four text lines tall plus both frame edges and 8 pixels, so a few ports show while the
    // height stays fixed.
    ports_->setFixedHeight(ports_->fontMetrics().lineSpacing() * 4 + 2 * ports_->frameWidth() + 8);
    portsLabel_->setBuddy(ports_);
    NameControl(ports_, kPortList, portsLabel_->text());

    stopAtFirst_ = new QCheckBox(LoadString(StringId::stopAtFirstDevice), this);
    stopAtFirst_->setToolTip(LoadString(StringId::stopAtFirstTip));
    NameControl(stopAtFirst_, kStopBox, stopAtFirst_->text());

    help_ = new QPushButton(LoadString(StringId::wizardHelp), this);
    help_->setToolTip(LoadString(StringId::helpButtonTip));
    // Keeps the help button from becoming the default button when it has focus, so Enter goes to
    // the wizard's own buttons.
    help_->setAutoDefault(false);
    NameControl(help_, kHelpButton, help_->text());

    auto* fields = new QGridLayout;
    fields->addWidget(portLabel_, 0, 0);
    fields->addWidget(port_, 0, 1, Qt::AlignLeft);
    fields->addWidget(portsLabel_, 1, 0, 1, 2);
    fields->addWidget(ports_, 2, 0, 1, 2);
    fields->addWidget(addressLabel_, 3, 0);
    fields->addWidget(address_, 3, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);

    // A few interfaces at most: room for four entries.
    interfaces_->setFixedHeight(interfaces_->fontMetrics().lineSpacing() * 4 + 2 * interfaces_->frameWidth() + 8);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(interfaces_);
    layout->addSpacing(8);
    layout->addWidget(scan_);
    layout->addLayout(fields);
    layout->addWidget(stopAtFirst_);
    layout->addStretch(1);
    layout->addWidget(help_, 0, Qt::AlignRight);

    // Tab order follows the visual order, top to bottom.
    setTabOrder(interfaces_, scan_);
    setTabOrder(scan_, port_);
    setTabOrder(port_, ports_);
    setTabOrder(ports_, address_);
    setTabOrder(address_, stopAtFirst_);
    setTabOrder(stopAtFirst_, help_);

    // A new interface changes which controls apply and whether Next may be pressed;
    // completeChanged makes the wizard ask isComplete again.
    connect(interfaces_, &QListWidget::currentRowChanged, this, [this] {
        UpdateEnabling();
        Q_EMIT completeChanged();
    });
    connect(scan_, &QCheckBox::toggled, this, &CPortSelectPage::UpdateEnabling);
    // Both a mouse click and keyboard activation take the listed port.
    connect(ports_, &QListWidget::itemClicked, this, &CPortSelectPage::PortChosen);
    connect(ports_, &QListWidget::itemActivated, this, &CPortSelectPage::PortChosen);
    // Signal-to-signal connection: clicking Help re-emits the sheet's helpRequested, so the sheet
    // decides how help is shown.
    connect(help_, &QPushButton::clicked, &sheet_, &CDevSelectSheet::helpRequested);
}

void CPortSelectPage::initializePage()
{
    // A driver is needed before the interfaces can be listed, so a template driver is made for the
    // chosen device type when the sheet has none. If there is still no driver, the mask is 0, the
    // list stays empty and isComplete stays false.
    if (!sheet_.Driver()) sheet_.SetTemplateDriver(Device::CreateDriver(sheet_.Choices().deviceType));
    const SConnWizardSettings& choices = sheet_.Choices();
    entries_ = InterfaceEntries(sheet_.Driver() ? sheet_.Driver()->GetPortMask() : 0);
    {
        // Signals are blocked while the list is rebuilt, so clearing and refilling do not run
        // UpdateEnabling and completeChanged at each step. UpdateEnabling runs once at the end
        // instead.
        const QSignalBlocker quiet(interfaces_);
        interfaces_->clear();
        for (const SInterfaceEntry& e : entries_) interfaces_->addItem(LoadString(e.textId));
        // InterfaceIndex falls back to row 0 when this driver does not offer the remembered
        // interface.
        if (!entries_.empty()) interfaces_->setCurrentRow(InterfaceIndex(entries_, choices.interface));
    }
    address_->setText(ToQString(choices.address));
    port_->setText(QString::number(choices.port));
    scan_->setChecked(choices.scan);
    stopAtFirst_->setChecked(choices.stopAtFirst);
    help_->setVisible(!sheet_.HelpHidden());
    // The ports are listed again on every visit, so a port added since the last visit shows up.
    ListPorts();
    UpdateEnabling();
    interfaces_->setFocus();
}

int CPortSelectPage::CurrentInterface() const
{
    const int row = interfaces_->currentRow();
    // No selection (row -1) or an out-of-range row yields 0. isComplete refuses 0, and
    // PortControlsFor maps it to all controls disabled.
    return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(row)].interface : 0;
}

void CPortSelectPage::UpdateEnabling()
{
    const SPortControls on = PortControlsFor(CurrentInterface(), scan_->isChecked());
    scan_->setEnabled(on.scan);
    // The found-ports list follows the scan box's enabled state, that is the serial interface, not
    // whether scanning is ticked. A port can therefore be picked while scanning is on.
    portsLabel_->setEnabled(on.scan);
    ports_->setEnabled(on.scan);
    portLabel_->setEnabled(on.port);
    port_->setEnabled(on.port);
    addressLabel_->setEnabled(on.address);
    address_->setEnabled(on.address);
    stopAtFirst_->setEnabled(on.stopAtFirst);
}

void CPortSelectPage::ListPorts()
{
    ports_->clear();
    for (const StreamIO::SPortListing& port : StreamIO::ListPorts(*StreamIO::GetPortTable())) {
        auto* item = new QListWidgetItem(ToQString(StreamIO::ListingText(port)), ports_);
        // The port number is kept in the item's user data; PortChosen reads it back.
        item->setData(Qt::UserRole, port.number);
    }
    if (ports_->count() == 0) {
        auto* none = new QListWidgetItem(LoadString(StringId::noSerialPortFound), ports_);
        // With no port found, a single placeholder stands in that is neither selectable nor
        // enabled. It carries no user data, so PortChosen ignores it.
        none->setFlags(Qt::NoItemFlags);
    }
}

// A port chosen from the list is the one searched.
void CPortSelectPage::PortChosen()
{
    const QListWidgetItem* item = ports_->currentItem();
    // Items without a port number, such as the placeholder, are ignored.
    if (!item || !item->data(Qt::UserRole).isValid()) return;
    port_->setText(QString::number(item->data(Qt::UserRole).toInt()));
    // Unticking scan fires toggled, and UpdateEnabling then enables the port edit and disables the
    // stop box.
    scan_->setChecked(false);
}

bool CPortSelectPage::isComplete() const
{
    return CurrentInterface() != 0;
}

bool CPortSelectPage::validatePage()
{
    SConnWizardSettings& choices = sheet_.Choices();
    // A disabled port edit is not used; its text is kept as it is.
    if (port_->isEnabled()) {
        // Example: " 42 " gives 42, while "0" or an empty edit fail and keep the user on the page.
        const std::optional<int> port = ParsePortNumber(FromQString(port_->text()));
        if (!port) {
            TellPortRange();
            return false;
        }
        choices.port = *port;
    }
    // The interface, address and both boxes are stored whatever their enabled state.
    choices.interface = CurrentInterface();
    choices.address = FromQString(address_->text());
    choices.scan = scan_->isChecked();
    choices.stopAtFirst = stopAtFirst_->isChecked();
    return true;
}

void CPortSelectPage::TellPortRange()
{
    // The box starts with no standard buttons; one OK button is added so it can be named like the
    // page's other controls.
    QMessageBox box(
        QMessageBox::Warning, sheet_.windowTitle(),
        LoadString(StringId::valueOutOfRange) + QStringLiteral(" %1 - %2").arg(kMinTypedPort).arg(kMaxTypedPort),
        QMessageBox::NoButton, this);
    NameWindow(&box, StringId::valueOutOfRange);
    NameControl(box.addButton(LoadString(StringId::dialogOk), QMessageBox::AcceptRole), 1,
                LoadString(StringId::dialogOk));
    box.exec();
    // Focus returns to the port edit with its text selected, so the next keystrokes replace the
    // refused number.
    port_->setFocus();
    port_->selectAll();
}
