// The settings flows of CInstrumentFlows: the instrument's settings record
// read, or written and read back, as the live view does with its edits.
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringIds.h"
#include "session/InstrumentFlows.h"
#include "session/SettingsJobs.h"

// Borrows the instrument, connects to the lab, then runs ReadSettingsJob on the lease. Each early
// return carries an empty record, false for IsLabPlus and no software version.
CTask<SSettingsResult> CInstrumentFlows::ReadSettings()
{
    if (busy_) co_return SSettingsResult{NFlowResult::busy, {}, false, {}};
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return SSettingsResult{NotBorrowed(), {}, false, {}};
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return SSettingsResult{NotConnected(), {}, false, {}};
    auto job = lease_.Run([lab](CCancelToken& cancel) { return ReadSettingsJob(*lab, cancel); });
    const SSettingsRead read = co_await job;
    // The result is filled as done before the job's end is looked at. A stopped or failed read
    // still reports the lab's kind, its identity software version and whatever record the job
    // left.
    SSettingsResult result{NFlowResult::done, read.settings, lab->IsLabPlus(),
                           lab->GetIdentity()[itSoftwareVersion]};
    if (read.end == NJobEnd::cancelled) result.result = NFlowResult::stopped;
    // Only a failure shows a message; a cancelled read becomes stopped silently.
    if (read.end == NJobEnd::failed) {
        Message(StringId::settingsReadFailed, NMessageKind::Error);
        result.result = NFlowResult::failed;
    }
    co_return result;
}

// Runs the same path as ReadSettings, but with WriteSettingsJob. On success the record returned is
// the one read back after writing, which may differ from the record passed in.
CTask<SSettingsResult> CInstrumentFlows::WriteSettings(TSonarkSettings record)
{
    if (busy_) co_return SSettingsResult{NFlowResult::busy, {}, false, {}};
    CFlowScope flow(*this);
    auto borrow = Borrow();
    if (!co_await borrow) co_return SSettingsResult{NotBorrowed(), {}, false, {}};
    auto connect = ConnectLab();
    Device::CSonarkLabDevice* lab = co_await connect;
    if (!lab) co_return SSettingsResult{NotConnected(), {}, false, {}};
    auto job = lease_.Run([lab, record](CCancelToken& cancel) { return WriteSettingsJob(*lab, cancel, record); });
    const SSettingsRead written = co_await job;
    SSettingsResult result{NFlowResult::done, written.settings, lab->IsLabPlus(),
                           lab->GetIdentity()[itSoftwareVersion]};
    if (written.end == NJobEnd::cancelled) result.result = NFlowResult::stopped;
    // A write that fails skips the read-back, so the record returned then was not sent by the
    // instrument.
    if (written.end == NJobEnd::failed) {
        Message(StringId::settingsWriteFailed, NMessageKind::Error);
        result.result = NFlowResult::failed;
    }
    co_return result;
}
