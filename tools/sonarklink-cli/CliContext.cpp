#include "CliContext.h"

#include <csignal>
#include <cstdio>

#include "CliOutput.h"
#include "CliRestoreLink.h"
#include "CliSettings.h"
#include "base/Places.h"
#include "base/Text.h"
#include "device/lab/LinkRate.h"
#include "device/search/SearchEventText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/PortSettings.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"
#include "streamio/StreamRegistry.h"

namespace cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;
int interruptScopes = 0;  // main thread only

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
    // A second Ctrl+C ends the program the usual way.
    std::signal(SIGINT, SIG_DFL);
}

std::unique_ptr<CTracePrinter> TraceWhenAsked()
{
    return OutputMode().trace ? std::make_unique<CTracePrinter>() : nullptr;
}

}  // namespace

bool Interrupted()
{
    return interrupted != 0;
}

std::shared_ptr<StreamIO::CPortTable> PortTable(const SGlobalOptions& options, int& port)
{
    auto table = std::make_shared<StreamIO::CPortTable>();
    for (const StreamIO::SPortEntry& e : StreamIO::ReadPortSettings(*OpenSettings()))
        table->SetEntry(e.number, e.devicePath);
    port = options.port;
    if (!options.device.empty()) {
        if (port <= 0) {
            // The first number without a device, so that no listed port is hidden.
            port = 1;
            for (const StreamIO::SPortEntry& e : table->Ports())
                if (e.number == port) ++port;
        }
        table->SetEntry(port, Text::FromUtf8(options.device));
    }
    return table;
}

std::u16string PortLabel(int port)
{
    const std::u16string device = StreamIO::GetPortTable()->DevicePath(port);
    const std::u16string name = Text::Format(u"COM%d", {port});
    return device.empty() ? name : name + u" (" + device + u")";
}

CCliContext::CCliContext(const SGlobalOptions& options)
    : trace_(TraceWhenAsked()),
      runtime_({PortTable(options, port_), [](const std::u16string& text) { Fail(text); }}),
      wizard_(ui_, port_),
      doc_(std::make_unique<CSonarkDoc>(Places::CurveFolder(), ui_))
{
    session_ = std::make_unique<CSession>(*doc_, ui_, loop_, &ui_);
    session_->Instrument().SetWizard(&wizard_);
    Flows().SetTransferRate(options.linkSpeed ? *options.linkSpeed : TransferRateSetting(*OpenSettings()));
}

CCliContext::~CCliContext()
{
    CInstrument& instrument = session_->Instrument();
    std::optional<SPendingRestore> restore;
    const bool restoring = instrument.IsLinkRestoring();
    if (restoring) {
        // After Ctrl+C at a fast link the instrument sends on and takes the
        // switch back only at the end: the wait goes to a process of its own
        // and the user gets the prompt back now.
        restore = PendingRestore();
        instrument.AbandonLinkRestore();
        loop_.RunUntil([&instrument] { return !instrument.IsLinkRestoring(); });
    }
    // After Ctrl+C the instrument may still be sending what was asked for:
    // it is let go at once instead of being told goodbye (which the
    // session's end says otherwise).
    if (Interrupted() || restoring) instrument.Forget();
    session_.reset();  // the port is closed here
    if (restoring) HandOverRestore(restore);
}

std::optional<CCliContext::SPendingRestore> CCliContext::PendingRestore()
{
    const std::optional<SInstrumentInfo>& info = session_->Instrument().Info();
    if (!info) return std::nullopt;
    const int port = StreamIO::CRs232Stream::PortNumber(info->portName).value_or(0);
    const std::u16string device = StreamIO::GetPortTable()->DevicePath(port);
    if (device.empty()) return std::nullopt;
    const int choice = Flows().GetTransferRate();
    const int rate = choice == kTransferRateAuto ? Device::FastLinkRate(info->firmware) : choice;
    return SPendingRestore{Text::ToUtf8(device), rate};
}

void CCliContext::HandOverRestore(const std::optional<SPendingRestore>& restore)
{
    const std::optional<pid_t> pid = restore ? StartLinkRestore(restore->device, restore->rate) : std::nullopt;
    if (pid)
        Note(Text::Format(Strings::Load(StringId::linkRestoreInBackground), {static_cast<int>(*pid)}));
    else
        Note(Strings::Load(StringId::linkLeftFast));
}

CCliContext::CInterruptScope::CInterruptScope()
{
    if (interruptScopes++ == 0 && !Interrupted()) std::signal(SIGINT, OnInterrupt);
}

CCliContext::CInterruptScope::~CInterruptScope()
{
    if (--interruptScopes == 0) std::signal(SIGINT, SIG_DFL);
}

void CCliContext::StopOnInterrupt()
{
    if (Interrupted()) Flows().Cancel();
}

bool CCliContext::WaitUntil(std::chrono::steady_clock::time_point until)
{
    loop_.RunUntil([until] { return Interrupted() || std::chrono::steady_clock::now() >= until; });
    return !Interrupted();
}

bool CCliContext::Connect()
{
    if (Run(session_->Instrument().Connect())) return true;
    ReportNoInstrument();
    return false;
}

void CCliContext::ReportNoInstrument()
{
    const auto failure = wizard_.LastSearch().PortFailure();
    if (!failure && StreamIO::GetPortTable()->Ports().empty()) Note(Strings::Load(StringId::noPortKnown));
    std::u16string text = Strings::Load(failure ? StringId::searchPortNotOpened : StringId::searchNoDevice);
    // The port's own line was a note of the search; a failure that stands
    // alone says why.
    if (failure && (OutputMode().quiet || OutputMode().json)) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
        // literal added to a temporary string.
        text += u"\n";
        text += PortLabel(failure->port);
        text += u": ";
        text += Device::SearchOutcomeText(*failure);
    }
    Fail(text);
}

int CCliContext::NotConnectedExit() const
{
    return wizard_.LastSearch().PortFailure() ? exitPortUnavailable : exitNoInstrument;
}

int CCliContext::ExitFor(NFlowResult result)
{
    switch (result) {
    case NFlowResult::done: return exitOk;
    case NFlowResult::notConnected: ReportNoInstrument(); return NotConnectedExit();
    case NFlowResult::cancelled: return ui_.AnswerMissing() ? exitUsage : exitFailed;
    case NFlowResult::incomplete: return exitIncomplete;
    case NFlowResult::noObjects: return exitEmpty;
    case NFlowResult::stopped: Fail(Strings::Load(StringId::transferStopped)); return exitInterrupted;
    default: return exitFailed;
    }
}

}  // namespace cli
