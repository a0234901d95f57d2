// The device selection wizard as the user drives it, against virtual
// instruments on pseudo-terminals and the real device thread: the port
// page's choices and enabling, the search and its list, Finish handing the
// chosen instrument over, Back, Cancel stopping the search, the retry
// question, and the choices remembered in the settings.
//
// Run is modal: each test hands it a script that a zero-time timer starts
// inside the wizard's own event loop, and that clicks and types as a user
// would; whatever the script leaves open is cancelled.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "base/SettingsStore.h"
#include "device/PortScope.h"
#include "device/SilentLine.h"
#include "device/ZvDevice.h"
#include "gui/dialogs/wizard/DevFoundPage.h"
#include "gui/dialogs/wizard/DevSelectSheet.h"
#include "gui/dialogs/wizard/PortSelectPage.h"
#include "gui/paint/QtText.h"
#include "session/Runtime.h"
#include "support/Screenshot.h"
#include "support/SimProcess.h"

namespace {

using devicetest::PortScope;
using devicetest::SilentLine;
using testsupport::SimProcess;

// Passed to Run as the settings key; the choices for it are read and written in kGroup, where
// Store fills them and Stored checks them.
constexpr char16_t kKey[] = u"Software\\Zelvar\\ZvUpgrade\\Settings\\ConnWizard";
constexpr char kGroup[] = "ZvUpgrade/Settings/ConnWizard";
// Upper bound in milliseconds for each wait on a search, a box or a checkbox animation; a wait
// that runs out fails its assertion instead of hanging.
constexpr int kWaitMs = 30000;

// Wizard controls and message-box buttons are found by the object name "c" plus their id, so id 4
// is "c4".
QString Name(int id)
{
    return QStringLiteral("c%1").arg(id);
}

template <class T>
T* Control(QWidget& root, int id)
{
    return root.findChild<T*>(Name(id));
}

void Click(QAbstractButton* button)
{
    // A fatal assertion here returns from Click only, though the test is still marked failed. The
    // enabled check keeps a click on a disabled button, which Qt ignores, from passing unnoticed.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The visible message box of that name under `root`, once it shows.
QMessageBox* WaitForBox(QWidget& root, const QString& name)
{
    // Polls with qWaitFor, which keeps events running, until a box of that object name exists and
    // is visible; gives nullptr once kWaitMs has passed.
    QMessageBox* box = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            box = root.findChild<QMessageBox*>(name);
            return box && box->isVisible();
        },
        kWaitMs);
    return shown ? box : nullptr;
}

QStringList Entries(QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

std::u16string Stored(const ISettingsStore& settings, const std::string& key)
{
    // The first entry with that key wins; "<missing>" tells an absent key from one stored as empty
    // text, as IP Address is.
    for (const SSettingEntry& e : settings.ReadGroup(kGroup))
        if (e.key == key) return e.value;
    return u"<missing>";
}

class DevSelectSheetTest : public ::testing::Test {
protected:
    // Each test gets a fresh runtime whose device thread must be running, since the wizard's
    // searches run on it.
    void SetUp() override
    {
        runtime.emplace(CRuntime::SOptions{});
        ASSERT_TRUE(runtime->DeviceThreadStarted());
    }
    void TearDown() override { runtime.reset(); }

    void Store(std::initializer_list<std::pair<const char*, const char16_t*>> values)
    {
        // Writes straight into the memory store before the sheet is built, so the wizard starts
        // from these values.
        for (const auto& [key, value] : values) settings.WriteGroupValue(kGroup, key, value);
    }

    std::optional<SWizardResult> RunScripted(CDevSelectSheet& sheet, const std::function<void()>& script)
    {
        // A zero-time timer fires only once Run's modal loop is running, so the script acts on the
        // shown wizard. Rejecting whatever is still visible afterwards makes Run return with no
        // result.
        QTimer::singleShot(0, &sheet, [&sheet, &script] {
            script();
            if (sheet.isVisible()) sheet.reject();
        });
        // The device type limits the interfaces offered: for typeSonarkLab the list holds only
        // Serial.
        return sheet.Run(kKey, u"Select and connect the device", Device::typeSonarkLab);
    }

    // Next on the port page, then the search's end: Finish enabled, or the
    // retry question when nothing was found.
    static void NextAndWaitForTheList(CDevSelectSheet& sheet)
    {
        Click(sheet.button(QWizard::NextButton));
        ASSERT_EQ(sheet.currentId(), CDevSelectSheet::kFoundPage);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.button(QWizard::FinishButton)->isEnabled(); }, kWaitMs));
    }

    std::optional<CRuntime> runtime;
    CMemorySettingsStore settings;
};

TEST_F(DevSelectSheetTest, ScanningListsEveryInstrumentAndFinishReturnsTheOneChosen)
{
    SimProcess lab({"--model", "lab", "--serial", "111"});
    SimProcess labPlus({"--serial", "777"});
    // PortScope maps COM2 and COM7 to the two simulators' pseudo-terminals; the second simulator
    // is given no model and is listed as Sonark Lab+.
    PortScope ports({{2, lab.PtyPath()}, {7, labPlus.PtyPath()}});
    // Scanning on, stop-at-first off, port 4 and Express on; the port page must show the first
    // three as stored.
    Store({{"Scan", u"1"}, {"Stop Scan", u"0"}, {"ComPort", u"4"}, {"Express", u"1"}});
    CDevSelectSheet sheet(nullptr, settings);

    const auto result = RunScripted(sheet, [&] {
        EXPECT_EQ(sheet.objectName(), QStringLiteral("d143"));
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Select and connect the device"));
        auto* interfaces = Control<QListWidget>(sheet, CPortSelectPage::kInterfaceList);
        ASSERT_NE(interfaces, nullptr);
        EXPECT_EQ(Entries(*interfaces), QStringList{QStringLiteral("Serial")});
        EXPECT_TRUE(Control<QCheckBox>(sheet, CPortSelectPage::kScanBox)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(sheet, CPortSelectPage::kStopBox)->isChecked());
        EXPECT_EQ(Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit)->text(), QStringLiteral("4"));
        EXPECT_FALSE(Control<QPushButton>(sheet, CPortSelectPage::kHelpButton)->isVisible());
        EXPECT_FALSE(sheet.button(QWizard::BackButton)->isVisible());
        testsupport::SaveScreenshot(sheet, QStringLiteral("wizard_port_page"));

        NextAndWaitForTheList(sheet);
        auto* list = Control<QListWidget>(sheet, CDevFoundPage::kDeviceList);
        // Each entry is the type, the serial number and the COM port with the pseudo-terminal path
        // in parentheses. Both instruments are listed because stop-at-first is off.
        const QString com2 =
            QStringLiteral("Sonark Lab   Serial number: 111    @ COM2 (%1)").arg(QString::fromStdString(lab.PtyPath()));
        const QString com7 =
            QStringLiteral("Sonark Lab+   Serial number: 777    @ COM7 (%1)").arg(QString::fromStdString(labPlus.PtyPath()));
        EXPECT_EQ(Entries(*list), (QStringList{com2, com7}));
        EXPECT_EQ(Control<QPlainTextEdit>(sheet, CDevFoundPage::kStatusText)->toPlainText(),
                  QStringLiteral("Finished device search, found device(s):"));
        EXPECT_TRUE(sheet.button(QWizard::BackButton)->isEnabled());
        // Focus first, so the key clicks reach the list. Up then Down leaves the second entry
        // current, and choosing it fills the info text with that instrument's serial number.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 1);
        const QString info = Control<QPlainTextEdit>(sheet, CDevFoundPage::kInfoText)->toPlainText();
        EXPECT_TRUE(info.contains(QStringLiteral("Serial number:\t777"))) << info.toStdString();
        testsupport::SaveScreenshot(sheet, QStringLiteral("wizard_found_page"));
        // Ctrl+click takes the choice away: no Finish, no info; a click chooses again.
        const QPoint second = list->visualItemRect(list->item(1)).center();
        // The Ctrl+click lands on the entry already chosen, so it clears the choice rather than
        // choosing it again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
        EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
        EXPECT_TRUE(Control<QPlainTextEdit>(sheet, CDevFoundPage::kInfoText)->toPlainText().isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        // Finish is clicked with the Lab+ on COM7 chosen again, so the result must be that
        // instrument.
        Click(sheet.button(QWizard::FinishButton));
    });

    ASSERT_TRUE(result.has_value());
    ASSERT_NE(result->driver, nullptr);
    EXPECT_EQ(result->driver->GetSerialNumber(), u"777");
    EXPECT_EQ(result->port, 7);
    Device::SDeviceInfo info;
    EXPECT_TRUE(result->driver->QuickIdentify(info));  // handed over with its port open
    // Finish saves the choices. Express is written as 0 although 1 was stored, and ComPort keeps
    // the stored 4 because scanning leaves the typed port unused.
    EXPECT_EQ(Stored(settings, "Express"), u"0");
    EXPECT_EQ(Stored(settings, "DeviceType"), u"6");
    EXPECT_EQ(Stored(settings, "CommPort"), u"1");
    EXPECT_EQ(Stored(settings, "Scan"), u"1");
    EXPECT_EQ(Stored(settings, "Stop Scan"), u"0");
    EXPECT_EQ(Stored(settings, "ComPort"), u"4");
    EXPECT_EQ(Stored(settings, "IP Address"), u"");
}

TEST_F(DevSelectSheetTest, ATypedPortIsTheOnlyOneSearchedAndIsRemembered)
{
    SimProcess three({"--model", "lab", "--serial", "303"});
    SimProcess five({"--model", "lab", "--serial", "505"});
    // Both ports have an instrument, so finding only the one on COM5 shows the typed port is the
    // only one searched.
    PortScope ports({{3, three.PtyPath()}, {5, five.PtyPath()}});
    Store({{"Scan", u"0"}, {"ComPort", u"3"}});
    CDevSelectSheet sheet(nullptr, settings);

    const auto result = RunScripted(sheet, [&] {
        auto* port = Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit);
        EXPECT_EQ(port->text(), QStringLiteral("3"));
        EXPECT_TRUE(port->isEnabled());
        port->setFocus();
        // Selecting all first makes the typed 5 replace the stored 3 rather than be appended to
        // it.
        port->selectAll();
        QTest::keyClicks(port, QStringLiteral("5"));
        NextAndWaitForTheList(sheet);
        auto* list = Control<QListWidget>(sheet, CDevFoundPage::kDeviceList);
        ASSERT_EQ(list->count(), 1);
        EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Sonark Lab   Serial number: 505    @ COM5")));
        QTest::keyClick(&sheet, Qt::Key_Return);  // Finish is the default button
    });

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->driver->GetSerialNumber(), u"505");
    EXPECT_EQ(result->port, 5);
    // The typed 5 replaces the stored 3 once Next takes the page's choices.
    EXPECT_EQ(Stored(settings, "ComPort"), u"5");
    EXPECT_EQ(Stored(settings, "Scan"), u"0");
}

TEST_F(DevSelectSheetTest, TheScanBoxSwitchesBetweenThePortNumberAndStopAtFirst)
{
    // No ports are mapped: this test only moves between the port page's controls and never
    // searches.
    PortScope ports({});
    CDevSelectSheet sheet(nullptr, settings);
    RunScripted(sheet, [&] {
        auto* scan = Control<QCheckBox>(sheet, CPortSelectPage::kScanBox);
        auto* port = Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit);
        auto* stop = Control<QCheckBox>(sheet, CPortSelectPage::kStopBox);
        auto* address = Control<QLineEdit>(sheet, CPortSelectPage::kAddressEdit);
        // Tab order and mnemonics: the list first, then the enabled controls in order.
        sheet.activateWindow();
        // Focus and key clicks reach the sheet only once its window is active, so focusWidget can
        // follow the Tab presses below.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        auto* interfaces = Control<QListWidget>(sheet, CPortSelectPage::kInterfaceList);
        EXPECT_EQ(sheet.focusWidget(), interfaces);
        EXPECT_EQ(sheet.PortPage().accessibleName(), QStringLiteral("Choose communication type"));
        QTest::keyClick(interfaces, Qt::Key_Tab);
        EXPECT_EQ(sheet.focusWidget(), scan);
        QTest::keyClick(scan, Qt::Key_Tab);
        auto* portList = Control<QListWidget>(sheet, CPortSelectPage::kPortList);
        EXPECT_EQ(sheet.focusWidget(), portList);  // the port number is off while scanning
        QTest::keyClick(portList, Qt::Key_Tab);
        EXPECT_EQ(sheet.focusWidget(), stop);
        // A mnemonic clicks its box as a short animation.
        QTest::keyClick(sheet.focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !scan->isChecked(); }, kWaitMs));
        // With scanning off the port number is enabled, and Alt+P moves the focus to it.
        QTest::keyClick(sheet.focusWidget(), Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(sheet.focusWidget(), port);
        EXPECT_EQ(port->accessibleName(), QStringLiteral("or enter COM port number:"));
        QTest::keyClick(sheet.focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return scan->isChecked(); }, kWaitMs));
        scan->setFocus();
        // Starting checked, each pass checks the enabling for the current state and then toggles
        // with Space, so the box is seen on, off and on and ends unchecked. The port number is
        // enabled only when not scanning, stop-at-first only when scanning, and the address never,
        // as in the serial rows of PortControlsFor.
        for (const bool scanOn : {true, false, true}) {
            EXPECT_EQ(scan->isChecked(), scanOn);
            EXPECT_TRUE(scan->isEnabled());
            EXPECT_EQ(port->isEnabled(), !scanOn);
            EXPECT_EQ(stop->isEnabled(), scanOn);
            EXPECT_FALSE(address->isEnabled());
            QTest::keyClick(scan, Qt::Key_Space);
        }
    });
    // Cancelled on the first page: written as read, since Next takes the choices.
    EXPECT_EQ(Stored(settings, "Scan"), u"1");
    // Stop Scan and ComPort are the first-start values 1 and 1, since nothing was stored, and Scan
    // stays 1 although the box was left unchecked.
    EXPECT_EQ(Stored(settings, "Stop Scan"), u"1");
    EXPECT_EQ(Stored(settings, "ComPort"), u"1");
    // Express comes out as 0, not the first-start 1.
    EXPECT_EQ(Stored(settings, "Express"), u"0");
    EXPECT_EQ(Stored(settings, "DeviceType"), u"6");
}

// The port page lists the computer's serial ports with their COM numbers;
// one chosen there is the port searched.
TEST_F(DevSelectSheetTest, ThePortListShowsThePortsAndAChosenOneIsSearched)
{
    SimProcess three({"--model", "lab", "--serial", "303"});
    SimProcess five({"--model", "labplus", "--serial", "505"});
    // The COM3 simulator is a Lab and the COM5 one a Lab+, so the found entry's type shows which
    // port was searched.
    PortScope ports({{3, three.PtyPath()}, {5, five.PtyPath()}});
    CDevSelectSheet sheet(nullptr, settings);
    const auto result = RunScripted(sheet, [&] {
        auto* list = Control<QListWidget>(sheet, CPortSelectPage::kPortList);
        // Each port entry is COM and its number, three spaces, then the pseudo-terminal path, COM3
        // before COM5.
        ASSERT_EQ(Entries(*list), (QStringList{QStringLiteral("COM3   ") + QString::fromStdString(three.PtyPath()),
                                                QStringLiteral("COM5   ") + QString::fromStdString(five.PtyPath())}));
        EXPECT_EQ(list->accessibleName(), QStringLiteral("Serial ports found:"));
        testsupport::SaveScreenshot(sheet, QStringLiteral("wizard_port_list"));
        // Clicking a port entry puts its number into the port field and turns scanning off, so
        // Next searches that port alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit)->text(), QStringLiteral("5"));
        EXPECT_FALSE(Control<QCheckBox>(sheet, CPortSelectPage::kScanBox)->isChecked());
        NextAndWaitForTheList(sheet);
        auto* found = Control<QListWidget>(sheet, CDevFoundPage::kDeviceList);
        ASSERT_EQ(found->count(), 1);
        EXPECT_TRUE(found->item(0)->text().startsWith(QStringLiteral("Sonark Lab+   Serial number: 505"))) << found->item(0)->text().toStdString();
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->port, 5);
}

TEST_F(DevSelectSheetTest, APortNumberOutsideItsRangeKeepsThePage)
{
    PortScope ports({});
    // Scanning is off so the port field is enabled; the stored 6 must survive both rejected
    // entries.
    Store({{"Scan", u"0"}, {"ComPort", u"6"}});
    CDevSelectSheet sheet(nullptr, settings);
    RunScripted(sheet, [&] {
        auto* port = Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit);
        // Both a 0 and an emptied field are out of range; Delete with all selected empties the
        // field.
        for (const QString& typed : {QStringLiteral("0"), QString()}) {
            port->setFocus();
            port->selectAll();
            if (typed.isEmpty()) QTest::keyClick(port, Qt::Key_Delete);
            else QTest::keyClicks(port, typed);
            QString told;
            // The range box is modal, so Next's click does not return until the box closes. This
            // zero-time timer, set before the click, runs inside the box's own loop, reads its
            // text and closes it with its c1 button.
            QTimer::singleShot(0, &sheet, [&] {
                QMessageBox* box = WaitForBox(sheet, QStringLiteral("d21"));
                ASSERT_NE(box, nullptr);
                told = box->text();
                if (typed == QStringLiteral("0"))
                    testsupport::SaveScreenshot(*box, QStringLiteral("wizard_port_range"));
                Click(box->findChild<QPushButton*>(QStringLiteral("c1")));
            });
            Click(sheet.button(QWizard::NextButton));
            // After the box the wizard stays on the port page and puts the focus back on the port
            // field for correction.
            EXPECT_EQ(told, QStringLiteral("Value out of range! Valid range: 1 - 9999"));
            EXPECT_EQ(sheet.currentId(), CDevSelectSheet::kPortPage);
            EXPECT_EQ(sheet.focusWidget(), port);
        }
    });
    EXPECT_EQ(Stored(settings, "ComPort"), u"6");
}

TEST_F(DevSelectSheetTest, NothingFoundAsksWhetherToSearchAgain)
{
    PortScope ports({});  // port 1 has no device
    Store({{"Scan", u"0"}, {"ComPort", u"1"}});
    CDevSelectSheet sheet(nullptr, settings);
    const auto result = RunScripted(sheet, [&] {
        Click(sheet.button(QWizard::NextButton));
        // A QPointer, because the box is deleted once answered and the wait below watches it turn
        // null.
        QPointer<QMessageBox> first = WaitForBox(sheet, QStringLiteral("d21046"));
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first->text().startsWith(QStringLiteral("No device has been found.")));
        EXPECT_TRUE(first->text().endsWith(QStringLiteral("Retry?")));
        EXPECT_EQ(first->icon(), QMessageBox::Question);
        // With nothing found, the status says why: the port could not be opened.
        const QString status = Control<QPlainTextEdit>(sheet, CDevFoundPage::kStatusText)->toPlainText();
        EXPECT_EQ(status, QStringLiteral("Finished device search, the serial port could not be opened.\n"
                                         "could not open port."));
        EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
        testsupport::SaveScreenshot(*first, QStringLiteral("wizard_retry_question"));
        Click(first->findChild<QPushButton*>(QStringLiteral("c4")));  // Retry: a second search
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kWaitMs));  // answered boxes go
        // The second search ends with the same question under the same object name, now in a new
        // box.
        QMessageBox* second = WaitForBox(sheet, QStringLiteral("d21046"));
        ASSERT_NE(second, nullptr);
        // Answering with c2 ends the retries: no box stays open, and the found page keeps Back
        // enabled and Finish disabled since nothing can be chosen.
        Click(second->findChild<QPushButton*>(QStringLiteral("c2")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.findChild<QMessageBox*>(QStringLiteral("d21046")); }, kWaitMs));
        EXPECT_TRUE(sheet.button(QWizard::BackButton)->isEnabled());
        EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
        Click(sheet.button(QWizard::CancelButton));
    });
    EXPECT_FALSE(result.has_value());
}

TEST_F(DevSelectSheetTest, BackLetsGoOfTheInstrumentsFoundSoThatASecondSearchFindsThemAgain)
{
    SimProcess sim({"--model", "lab", "--serial", "303"});
    PortScope ports({{3, sim.PtyPath()}});
    Store({{"Scan", u"0"}, {"ComPort", u"3"}});
    CDevSelectSheet sheet(nullptr, settings);
    const auto result = RunScripted(sheet, [&] {
        // Each round searches port 3 and goes Back. Both rounds must list the instrument, which
        // holds only if Back released the port the first round opened.
        for (int round = 0; round < 2; ++round) {
            NextAndWaitForTheList(sheet);
            EXPECT_EQ(Control<QListWidget>(sheet, CDevFoundPage::kDeviceList)->count(), 1) << round;
            Click(sheet.button(QWizard::BackButton));
            ASSERT_EQ(sheet.currentId(), CDevSelectSheet::kPortPage);
        }
        Click(sheet.button(QWizard::CancelButton));
    });
    EXPECT_FALSE(result.has_value());
}

TEST_F(DevSelectSheetTest, CancelDuringTheSearchEndsTheWizardAndLetsGoOfThePort)
{
    // The silent line never answers, so the identification stays waiting and the search is still
    // running when Cancel is clicked.
    SilentLine line;
    PortScope ports({{1, line.Path()}});
    Store({{"Scan", u"0"}, {"ComPort", u"1"}});
    CDevSelectSheet sheet(nullptr, settings);
    const auto result = RunScripted(sheet, [&] {
        Click(sheet.button(QWizard::NextButton));
        // The identification waits on the silent line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return line.WaitForRequest(0); }, kWaitMs));
        EXPECT_TRUE(sheet.FoundPage().Searching());
        // While searching, Back, Finish and the list are all disabled, so only Cancel can end the
        // search.
        EXPECT_FALSE(sheet.button(QWizard::BackButton)->isEnabled());
        EXPECT_FALSE(sheet.button(QWizard::FinishButton)->isEnabled());
        EXPECT_FALSE(Control<QListWidget>(sheet, CDevFoundPage::kDeviceList)->isEnabled());
        testsupport::SaveScreenshot(sheet, QStringLiteral("wizard_searching"));
        Click(sheet.button(QWizard::CancelButton));
        // Cancel closes the wizard at once, without waiting for the identification to give up.
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_FALSE(result.has_value());
    // The port may be let go only after Run has returned, so this waits for it; the search must be
    // over by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.IsReleased(); }, kWaitMs));
    EXPECT_FALSE(sheet.FoundPage().Searching());
}

// The connection runs the same sheet again for its next connect.
TEST_F(DevSelectSheetTest, ASecondRunStartsAfreshFromTheStoredChoices)
{
    SimProcess sim({"--model", "lab", "--serial", "606"});
    PortScope ports({{6, sim.PtyPath()}});
    Store({{"Scan", u"0"}, {"ComPort", u"6"}});
    CDevSelectSheet sheet(nullptr, settings);
    // Holds the first run's driver outside the result, so it can be deleted before the second run
    // searches the same port.
    std::unique_ptr<Device::CZvDevice> first;
    {
        auto result = RunScripted(sheet, [&] {
            NextAndWaitForTheList(sheet);
            Click(sheet.button(QWizard::FinishButton));
        });
        ASSERT_TRUE(result.has_value());
        first = std::move(result->driver);
    }
    first.reset();  // the connection let go of it
    // The second run starts on the port page again, with the field filled from port 6 as stored
    // and saved by the first run.
    const auto again = RunScripted(sheet, [&] {
        EXPECT_EQ(sheet.currentId(), CDevSelectSheet::kPortPage);
        EXPECT_EQ(Control<QLineEdit>(sheet, CPortSelectPage::kPortEdit)->text(), QStringLiteral("6"));
        NextAndWaitForTheList(sheet);
        Click(sheet.button(QWizard::FinishButton));
    });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->driver->GetSerialNumber(), u"606");
}

}  // namespace
