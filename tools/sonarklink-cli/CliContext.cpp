#include "CliContext.h"

#include <csignal>
#include <cstdio>

#include "CliSettings.h"
#include "base/Places.h"
#include "base/Text.h"
#include "resources/StringTable.h"
#include "streamio/PortSettings.h"
#include "streamio/PortTable.h"
#include "streamio/StreamRegistry.h"

namespace cli {
namespace {

constexpr int kNoDeviceFoundText = 21038;
constexpr int kPortNotOpenedText = 20014;
constexpr int kStoppedText = 60123;

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
    // A second Ctrl+C ends the program the usual way.
    std::signal(SIGINT, SIG_DFL);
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

void PrintError(const std::u16string& text)
{
    PrintError(Text::ToUtf8(Text::ReplaceAll(text, u"\r\n", u"\n")));
}

void PrintError(const std::string& utf8)
{
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

CCliContext::CCliContext(const SGlobalOptions& options)
    : runtime_({PortTable(options, port_), [](const std::u16string& text) { PrintError(text); }}),
      wizard_(ui_, port_),
      doc_(std::make_unique<CSonarkDoc>(Places::CurveFolder(), ui_))
{
    connection_.SetWizard(&wizard_);
    flows_ = std::make_unique<CInstrumentFlows>(connection_, *doc_, ui_, loop_, &ui_);
    flows_->SetTransferRate(options.linkSpeed ? *options.linkSpeed : TransferRateSetting(*OpenSettings()));
}

CCliContext::~CCliContext()
{
    flows_.reset();
    // After Ctrl+C the instrument may still be sending what was asked for:
    // it is let go at once instead of being told goodbye.
    if (Interrupted()) connection_.DropLost();
    else connection_.Disconnect(false);
}

CCliContext::CInterruptScope::CInterruptScope()
{
    if (!Interrupted()) std::signal(SIGINT, OnInterrupt);
}

CCliContext::CInterruptScope::~CInterruptScope()
{
    std::signal(SIGINT, SIG_DFL);
}

void CCliContext::StopOnInterrupt()
{
    if (Interrupted()) flows_->Cancel();
}

bool CCliContext::Connect()
{
    if (connection_.Connect(false)) return true;
    ReportNoInstrument();
    return false;
}

void CCliContext::ReportNoInstrument()
{
    // Why the port did not open was shown with the port's outcome.
    PrintError(Strings::Load(wizard_.LastSearch().PortFailure() ? kPortNotOpenedText : kNoDeviceFoundText));
}

int CCliContext::NotConnectedExit() const
{
    return wizard_.LastSearch().PortFailure() ? exitPortUnavailable : exitNoInstrument;
}

int CCliContext::ExitFor(NFlowResult result) const
{
    switch (result) {
    case NFlowResult::done: return exitOk;
    case NFlowResult::notConnected: return NotConnectedExit();
    case NFlowResult::cancelled: return ui_.AnswerMissing() ? exitUsage : exitFailed;
    case NFlowResult::incomplete: return exitIncomplete;
    case NFlowResult::stopped: PrintError(Strings::Load(kStoppedText)); return exitInterrupted;
    default: return exitFailed;
    }
}

}  // namespace cli
