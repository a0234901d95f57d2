#pragma once
// The instrument flows against one virtual instrument behind port 12: a
// fresh project, a scripted user, a progress window that records, the
// session and an event loop standing in for the program's.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/lab/SonarkSettings.h"
#include "device/PortScope.h"
#include "resources/StringTable.h"
#include "session/DirectWizard.h"
#include "session/EventLoop.h"
#include "session/InstrumentAccess.h"
#include "session/Runtime.h"
#include "session/Session.h"
#include "streamio/StreamRegistry.h"
#include "support/ScriptedUi.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

namespace sessiontest {

using devicetest::DirectWizard;
using devicetest::PortScope;
using testsupport::SimProcess;

constexpr int kPort = 12;

/// The progress window: what it was shown, and a hook to act at a position.
class RecordingProgress : public IProgressUi {
public:
    void ShowProgress(bool show) override { shown.push_back(show); }
    void SetProgress(int permille) override
    {
        positions.push_back(permille);
        if (onProgress) onProgress(permille);
    }
    void SetObjectsArrived(int arrived, int expected) override { objects.emplace_back(arrived, expected); }
    std::vector<bool> shown;
    std::vector<int> positions;
    std::vector<std::pair<int, int>> objects;  // arrived, expected
    std::function<void(int)> onProgress;
};

// One virtual instrument behind port 12, a fresh project, and the flows.
class FlowsFixture : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& options)
    {
        sim = std::make_unique<SimProcess>(options);
        ports = std::make_unique<PortScope>(std::map<int, std::string>{{kPort, sim->PtyPath()}});
        wizard.port = kPort;
        instrument.SetWizard(&wizard);
    }

    /// Lets the worker finish setting the link back after a cancelled fast
    /// transfer: the driver is the worker's until then.
    void WaitForTheLink()
    {
        loop.RunUntil([this] { return !instrument.IsLinkRestoring(); });
    }

    /// Objects still stored on the instrument, read through the session.
    int InstrumentObjects()
    {
        const auto count = OnInstrument<int>(loop, instrument, [](Device::CSonarkLabDevice& lab) {
            std::vector<TSonarkObject> objects;
            return lab.DownloadAllObjects(objects) ? static_cast<int>(objects.size()) : -1;
        });
        EXPECT_TRUE(count && *count >= 0);
        return count.value_or(-1);
    }

    std::uint32_t InstrumentCounter()
    {
        const auto counter = OnInstrument<std::optional<std::uint32_t>>(
            loop, instrument, [](Device::CSonarkLabDevice& lab) -> std::optional<std::uint32_t> {
                TSonarkSettings record;
                if (!lab.ReadSettings(record)) return std::nullopt;
                return record.ObjectCounter();
            });
        EXPECT_TRUE(counter && *counter);
        return counter && *counter ? **counter : 0;
    }

    int Count(int stringId) const
    {
        const std::u16string text = Strings::Load(stringId);
        return static_cast<int>(std::count(ui.messages.begin(), ui.messages.end(), text));
    }

    // Streams (deep copies of object lists go through the RAM disk) and the
    // device thread, as the program starts them.
    CRuntime runtime{CRuntime::SOptions{}};
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    RecordingProgress progress;
    CSonarkDoc doc{dir.Path() / "curves", ui};
    DirectWizard wizard;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PortScope> ports;
    CEventLoop loop;
    CSession session{doc, ui, loop, &progress};
    CInstrument& instrument = session.Instrument();
    CInstrumentFlows& flows = session.Flows();

    /// Runs a flow to its end, as the program's event loop would.
    template <class T>
    T Run(CTask<T> flow)
    {
        return loop.Run(std::move(flow));
    }
};

}  // namespace sessiontest
