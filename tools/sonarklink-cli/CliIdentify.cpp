// ports, identify: the port table and the connected instrument's identity.
#include "CliCommands.h"
#include "base/Text.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

// Prints the port table built from the global options, without opening any port; the command takes
// no arguments of its own.
int RunPorts(const CArgs& args, const SGlobalOptions& global)
{
    if (const auto refused = RefuseArguments(args, "ports")) return *refused;
    int port = 0;
    const auto table = PortTable(global, port);
    ordered_json ports = ordered_json::array();
    std::string text;
    // Each entry gives one text line, "COMn", a tab and the device, and one JSON object with the
    // same data.
    for (const StreamIO::SPortEntry& e : table->Ports()) {
        const std::string device = Text::ToUtf8(e.devicePath);
        ports.push_back({{"port", e.number}, {"name", "COM" + std::to_string(e.number)}, {"device", device}});
        text += "COM" + std::to_string(e.number) + "\t" + device + "\n";
    }
    // The text is printed only without --json; the JSON member ports is always handed to Finish,
    // which decides what is written.
    if (!OutputMode().json) PrintOut(text);
    return Finish(exitOk, {{"ports", std::move(ports)}});
}

// Searches and connects through a context built from the global options; when that fails, the exit
// status comes from the context's account of why.
int RunIdentify(const CArgs& args, const SGlobalOptions& global)
{
    if (const auto refused = RefuseArguments(args, "identify")) return *refused;
    CCliContext context(global);
    if (!context.Connect()) return Finish(context.NotConnectedExit());
    const SInstrumentInfo& id = *context.Instrument().Info();
    // The port number is parsed from the port name, with 0 when it cannot be parsed; the device
    // path is then looked up under that number.
    const int port = StreamIO::CRs232Stream::PortNumber(id.portName).value_or(0);
    const std::u16string device = StreamIO::GetPortTable()->DevicePath(port);
    // Turns CR LF pairs into single line ends so the output has no carriage returns.
    const std::u16string info = Text::ReplaceAll(id.infoText, u"\r\n", u"\n");
    const char* model = id.labPlus ? "Lab+" : "Lab";
    if (OutputMode().json) {
        ordered_json json = ordered_json::object();
        json["typeName"] = Text::ToUtf8(id.typeName);
        json["firmwareVersion"] = Text::ToUtf8(id.firmwareText);
        json["serialNumber"] = Text::ToUtf8(id.serialNumber);
        json["hardwareRevision"] = Text::ToUtf8(id.hardwareRevision);
        json["signature"] = Text::ToUtf8(id.signature);
        json["extra"] = Text::ToUtf8(id.extra);
        json["model"] = model;
        json["labPlus"] = id.labPlus;
        json["port"] = port;
        json["device"] = Text::ToUtf8(device);
        json["infoText"] = Text::ToUtf8(info);
        // The JSON branch returns here, so the text lines below are never printed with --json.
        return Finish(exitOk, std::move(json));
    }
    PrintOut(Text::ToUtf8(info) + "\nModel:\t" + model + "\nPort:\tCOM" + std::to_string(port) + " (" +
             Text::ToUtf8(device) + ")\n");
    return exitOk;
}

}  // namespace

// Registers ports, then scan through AddScanCommand, then identify, in that order.
void AddInstrumentInfoCommands(std::vector<SCommand>& list)
{
    list.push_back({"ports", "list the serial ports and their devices",
                    "Usage: sonarklink-cli [--device PATH] ports [--json]\n"
                    "Lists the port table: one line per port, \"COMn<TAB>device\". No port is opened;\n"
                    "'scan' shows which instrument answers on which port.\n"
                    "  --json  as JSON: ports [{port, name, device}]\n",
                    {}, RunPorts});
    AddScanCommand(list);
    list.push_back({"identify", "identify the instrument: type, serial number, firmware, model",
                    "Usage: sonarklink-cli [--port N] [--device PATH] identify [--json]\n"
                    "Searches the instrument and shows its identity: type name, serial number,\n"
                    "firmware version, hardware revision, signature, Lab or Lab+, and the port.\n"
                    "  --json   the identity as a JSON object\n",
                    {}, RunIdentify});
}

}  // namespace cli
