// scan: every serial port of the port table searched for an instrument, with
// what answered where.
#include <map>
#include <mutex>

#include "CliCommands.h"
#include "CliTable.h"
#include "CliWizard.h"
#include "base/Text.h"
#include "device/search/DeviceThread.h"
#include "device/search/SearchEventText.h"
#include "device/search/SearchSummary.h"
#include "device/search/SearchWaiter.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/PortTable.h"

namespace cli {
namespace {

// The longest wait per slice in Search, so Ctrl+C is noticed within about this time.
constexpr std::chrono::milliseconds kInterruptCheck(100);

// The outcome of each port, from the device thread's events.
class CScanLog {
public:
    // Called from the waiter's event sink while RunScan may read, hence the lock. Every event
    // feeds the summary; "trying" events are not kept as outcomes, so each port keeps its last
    // other event.
    void Add(const Device::SSearchEvent& event)
    {
        std::lock_guard guard(lock_);
        summary_.Add(event);
        if (event.step != Device::NSearchStep::trying) outcomes_[event.port] = event;
    }
    // Returns copies under the lock; the map is keyed by port number, so the table comes out in
    // port order.
    std::map<int, Device::SSearchEvent> Outcomes() const
    {
        std::lock_guard guard(lock_);
        return outcomes_;
    }
    Device::CSearchSummary Summary() const
    {
        std::lock_guard guard(lock_);
        return summary_;
    }

private:
    mutable std::mutex lock_;
    std::map<int, Device::SSearchEvent> outcomes_;
    Device::CSearchSummary summary_;
};

// Any step other than the three named, "trying" included, is reported as "trying".
const char* StepName(Device::NSearchStep step)
{
    switch (step) {
    case Device::NSearchStep::found: return "found";
    case Device::NSearchStep::noInstrument: return "noInstrument";
    case Device::NSearchStep::cannotOpen: return "cannotOpen";
    default: return "trying";
    }
}

// Compared without case, so a differently cased type name still counts as Lab+.
bool LabPlus(const Device::SSearchEvent& e)
{
    return Text::EqualsNoCase(e.identity.typeName, u"Sonark Lab+");
}

// The identity fields and the model are null unless the port found an instrument; "message" is
// always present.
ordered_json PortJson(const Device::SSearchEvent& e)
{
    const bool found = e.step == Device::NSearchStep::found;
    const auto text = [found](const std::u16string& s) { return found ? ordered_json(Text::ToUtf8(s)) : ordered_json(nullptr); };
    return {{"port", e.port},
            {"name", "COM" + std::to_string(e.port)},
            {"device", Text::ToUtf8(e.devicePath)},
            {"outcome", StepName(e.step)},
            {"typeName", text(e.identity.typeName)},
            {"model", found ? ordered_json(LabPlus(e) ? "Lab+" : "Lab") : ordered_json(nullptr)},
            {"serialNumber", text(e.identity.serialNumber)},
            {"firmwareVersion", text(e.identity.firmwareVersion)},
            {"message", Text::ToUtf8(Device::SearchOutcomeText(e))}};
}

// Why a port has no instrument goes last, so that a long reason does not
// push the instrument columns apart.
std::vector<std::string> PortRow(const Device::SSearchEvent& e)
{
    // A row without an instrument has six cells, the reason in the last; a found instrument gives
    // five, leaving the note column empty.
    const std::string port = "COM" + std::to_string(e.port);
    const std::string device = Text::ToUtf8(e.devicePath);
    if (e.step != Device::NSearchStep::found)
        return {port, device, "-", "", "", Text::ToUtf8(Device::SearchOutcomeText(e))};
    return {port, device, Text::ToUtf8(e.identity.typeName), Text::ToUtf8(e.identity.serialNumber),
            Text::ToUtf8(e.identity.firmwareVersion)};
}

std::string Header(int id)
{
    return Text::ToUtf8(Strings::Load(id));
}

// Searches until the search ends or Ctrl+C; the instruments found are let go at once.
bool Search(const Device::SSearchRequest& request, CScanLog& log)
{
    Device::CSearchWaiter waiter;
    waiter.SetEventSink([&log](const Device::SSearchEvent& event) {
        log.Add(event);
        if (OutputMode().verbose) Note(SearchStatusText(event));
    });
    if (!waiter.Submit(request)) return false;
    CCliContext::CInterruptScope interrupts;
    while (!waiter.Ended()) {
        if (Interrupted()) return false;
        waiter.WaitFoundOrEnd(kInterruptCheck);
        // Each instrument found is taken and dropped at once, so none stays held.
        while (waiter.TakeFirst()) {}
    }
    return true;
}

int RunScan(const CArgs& args, const SGlobalOptions& global)
{
    if (const auto refused = RefuseArguments(args, "scan")) return *refused;
    CCliContext context(global);
    // stopAtFirst false makes the search go on through every port instead of ending at the first
    // instrument.
    Device::SSearchRequest request = Device::SerialSearch(context.SearchPort());
    request.stopAtFirst = false;
    CScanLog log;
    // Without an interrupt a false return means the request was refused.
    if (!Search(request, log)) return Finish(Interrupted() ? exitInterrupted : exitFailed);

    int found = 0;
    ordered_json ports = ordered_json::array();
    std::vector<std::vector<std::string>> rows;
    for (const auto& [number, event] : log.Outcomes()) {
        // Numbers without a device are no ports of this computer.
        if (event.devicePath.empty()) continue;
        found += event.step == Device::NSearchStep::found ? 1 : 0;
        ports.push_back(PortJson(event));
        rows.push_back(PortRow(event));
    }
    if (rows.empty()) Note(Strings::Load(StringId::noPortKnown));
    if (!OutputMode().json)
        PrintOut(TableText({{Header(StringId::scanPort)},
                            {Header(StringId::scanDevice)},
                            {Header(StringId::scanInstrument)},
                            {Header(StringId::scanSerialNumber)},
                            {Header(StringId::scanFirmware)},
                            {Header(StringId::scanNote)}},
                           rows));
    // Example: no instrument found and at least one port failed to open gives exitPortUnavailable
    // (4).
    const int status = found > 0                     ? exitOk
                       : log.Summary().PortFailure() ? exitPortUnavailable
                                                     : exitNoInstrument;
    return Finish(
        status, {{"ports", std::move(ports)}, {"found", found}},
        Strings::Load(status == exitPortUnavailable ? StringId::searchPortNotOpened : StringId::searchNoDevice));
}

}  // namespace

void AddScanCommand(std::vector<SCommand>& list)
{
    list.push_back({"scan", "search every serial port and show the instrument found on each",
                    "Usage: sonarklink-cli [--port N] [--device PATH] scan [--json]\n"
                    "Opens each serial port of the port table in turn and asks for an instrument:\n"
                    "one line per port with its COM number, its device, and the instrument that\n"
                    "answered (type, serial number, firmware), or why none did. The instruments are\n"
                    "let go again; use the COM number with --port N, or the device with --device.\n"
                    "  --json   as JSON: ports [{port, name, device, outcome (found, noInstrument,\n"
                    "           cannotOpen), typeName, model, serialNumber, firmwareVersion,\n"
                    "           message}], found\n"
                    "Exit status: 0 at least one instrument found, 3 none answered, 4 no port could\n"
                    "be opened, 130 Ctrl+C.\n",
                    {}, RunScan});
}

}  // namespace cli
