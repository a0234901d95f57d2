#include "CliContext.h"

#include <cstdio>

#include "CliSettings.h"
#include "base/Places.h"
#include "base/Text.h"
#include "device/search/DeviceThread.h"
#include "resources/StringTable.h"
#include "streamio/PortSettings.h"
#include "streamio/PortTable.h"
#include "streamio/StreamRegistry.h"

namespace cli {
namespace {

constexpr int kNoDeviceFoundText = 21038;

}  // namespace

int InstallPortTable(const SGlobalOptions& options)
{
    auto table = std::make_shared<StreamIO::CPortTable>();
    for (const StreamIO::SPortEntry& e : StreamIO::ReadPortSettings(*OpenSettings())) table->SetEntry(e.number, e.devicePath);
    int port = options.port;
    if (!options.device.empty()) {
        if (port <= 0) {
            // The first number without a device, so that no listed port is hidden.
            port = 1;
            for (const StreamIO::SPortEntry& e : table->Ports())
                if (e.number == port) ++port;
        }
        table->SetEntry(port, Text::FromUtf8(options.device));
    }
    StreamIO::SetPortTable(table);
    return port;
}

void PrintError(const std::u16string& text)
{
    PrintError(Text::ToUtf8(Text::ReplaceAll(text, u"\r\n", u"\n")));
}

void PrintError(const std::string& utf8)
{
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

CCliContext::SStartUp::SStartUp(const SGlobalOptions& options)
{
    StreamIO::InitStreams();
    port = InstallPortTable(options);
    Device::SetDeviceThreadErrorSink([](const std::u16string& text) { PrintError(text); });
    Device::StartDeviceThread();
}

CCliContext::SStartUp::~SStartUp()
{
    Device::StopDeviceThread();
    StreamIO::SetPortTable(nullptr);
    StreamIO::CloseAllStreams();
}

CCliContext::CCliContext(const SGlobalOptions& options)
    : startUp_(options),
      wizard_(ui_, startUp_.port),
      doc_(std::make_unique<CSonarkDoc>(Places::CurveFolder(), ui_))
{
    connection_.SetWizard(&wizard_);
    flows_ = std::make_unique<CInstrumentFlows>(connection_, *doc_, ui_, &ui_);
}

CCliContext::~CCliContext()
{
    flows_.reset();
    connection_.Disconnect(false);
}

bool CCliContext::Connect()
{
    if (connection_.Connect(false)) return true;
    ReportNoInstrument();
    return false;
}

void CCliContext::ReportNoInstrument()
{
    PrintError(Strings::Load(kNoDeviceFoundText));
}

int CCliContext::ExitFor(NFlowResult result) const
{
    switch (result) {
    case NFlowResult::done: return exitOk;
    case NFlowResult::notConnected: return exitNoInstrument;
    case NFlowResult::cancelled: return ui_.AnswerMissing() ? exitUsage : exitFailed;
    default: return exitFailed;
    }
}

}  // namespace cli
