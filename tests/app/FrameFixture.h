#pragma once
// The main window as the program builds it, for tests: the runtime, a data
// folder of its own (curves), a fake application shell with settings in
// memory, and on request a virtual instrument behind port 12 that the
// scripted wizard connects.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/SettingsStore.h"
#include "device/PortScope.h"
#include "gui/kit/AppShell.h"
#include "gui/kit/ObjectNames.h"
#include "gui/shell/MainFrame.h"
#include "session/DirectWizard.h"
#include "session/InstrumentAccess.h"
#include "session/Runtime.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace apptest {

/// The title as the window shows it: Qt's "[*]" as "*" while the project
/// has unsaved changes, else nothing.
inline QString ShownTitle(const QWidget& window)
{
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

constexpr int kPort = 12;
// Generous: a bound for a stuck test, not a measure of speed.
constexpr int kWaitMs = 60000;

class FakeShell : public IAppShell {
public:
    ISettingsStore& Settings() override { return settings; }
    QString DateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString TimeFormat() const override { return QStringLiteral("HH:mm"); }
    QString WorkingFolder() const override { return workingFolder; }
    bool RunSettingsDialog(QWidget*) override
    {
        ++settingsRuns;
        return settingsChange;
    }
    void ShowAbout(QWidget*) override { ++aboutRuns; }
    void WriteUpgradeToolSettings() override { ++upgradeSettingsWritten; }
    int ReportError(NReportKind, const QString& text) override
    {
        errors.push_back(text);
        return QMessageBox::Ok;
    }

    CMemorySettingsStore settings;
    QString workingFolder;
    bool settingsChange = false;
    int settingsRuns = 0;
    int aboutRuns = 0;
    int upgradeSettingsWritten = 0;
    std::vector<QString> errors;
};

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture()
    {
        // Curves of the frame's project go into the test's own folder.
        qputenv("SONARKLINK_DATA_DIR", QByteArray::fromStdString((dir.Path() / "data").string()));
    }
    ~FrameFixture() override
    {
        frame.reset();
        qunsetenv("SONARKLINK_DATA_DIR");
    }

    /// The frame, shown, with the scripted wizard.
    CMainFrame& MakeFrame(const QStringList& arguments = {QStringLiteral("sonarklink")})
    {
        frame = std::make_unique<CMainFrame>(shell, arguments);
        auto scripted = std::make_unique<devicetest::DirectWizard>();
        wizard = scripted.get();
        wizard->port = sim ? kPort : 0;
        frame->SetConnectWizard(std::move(scripted));
        frame->resize(1000, 640);
        frame->show();
        return *frame;
    }

    /// A virtual instrument behind port 12.
    void StartSim(const std::vector<std::string>& options)
    {
        sim = std::make_unique<testsupport::SimProcess>(options);
        ports = std::make_unique<devicetest::PortScope>(std::map<int, std::string>{{kPort, sim->PtyPath()}});
        if (wizard) wizard->port = kPort;
    }

    /// The action of command `id` (the first, where a command has two).
    QAction* Action(int id) const
    {
        return frame->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    }

    /// Triggers the menu action of command `id`, as a click on it would.
    void Trigger(int id)
    {
        QAction* action = Action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

    /// Waits until the running flow has ended.
    bool WaitForFlow()
    {
        return QTest::qWaitFor([this] { return !frame->IsFlowRunning(); }, kWaitMs);
    }

    /// `job` with the frame's connected instrument, borrowed through its
    /// session as a flow would; nothing when it could not be.
    template <class R>
    std::optional<R> OnInstrument(std::function<R(Device::CSonarkLabDevice&)> job)
    {
        auto task = sessiontest::Borrowed<R>(frame->Session().Instrument(), false, std::move(job));
        task.Start();
        EXPECT_TRUE(QTest::qWaitFor([&task] { return task.IsDone(); }, kWaitMs));
        return task.IsDone() ? task.Result() : std::nullopt;
    }

    /// The objects the frame's instrument holds (-1 when it could not be read).
    int InstrumentObjects()
    {
        const auto count = OnInstrument<int>([](Device::CSonarkLabDevice& lab) {
            std::vector<TSonarkObject> objects;
            return lab.DownloadAllObjects(objects) ? static_cast<int>(objects.size()) : -1;
        });
        return count.value_or(-1);
    }

    static QString Golden(const char* name) { return QStringLiteral(SONARK_TEST_DATA "/golden/") + QLatin1String(name); }

    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    FakeShell shell;
    std::unique_ptr<testsupport::SimProcess> sim;
    std::unique_ptr<devicetest::PortScope> ports;
    devicetest::DirectWizard* wizard = nullptr;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace apptest
