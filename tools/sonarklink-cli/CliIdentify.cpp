// ports, identify: the port table and the connected instrument's identity.
#include "CliCommands.h"
#include "JsonLayout.h"
#include "base/Text.h"
#include "device/lab/SonarkLabDevice.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"

namespace cli {
namespace {

int RunPorts(const CArgs& args, const SGlobalOptions& global)
{
    if (!args.Positionals().empty()) return UsageError("ports", "unexpected argument " + args.Positionals()[0]);
    int port = 0;
    StreamIO::SetPortTable(PortTable(global, port));
    for (const StreamIO::SPortEntry& e : StreamIO::GetPortTable()->Ports())
        PrintOut("COM" + std::to_string(e.number) + "\t" + Text::ToUtf8(e.devicePath) + "\n");
    StreamIO::SetPortTable(nullptr);
    return exitOk;
}

int RunIdentify(const CArgs& args, const SGlobalOptions& global)
{
    if (!args.Positionals().empty()) return UsageError("identify", "unexpected argument " + args.Positionals()[0]);
    CCliContext context(global);
    if (!context.Connect()) return context.NotConnectedExit();
    Device::CSonarkLabDevice& lab = *context.Connection().GetLab();
    const Device::TIdentity& id = lab.GetIdentity();
    const int port = StreamIO::CRs232Stream::PortNumber(lab.GetPortName()).value_or(0);
    const std::u16string device = StreamIO::GetPortTable()->DevicePath(port);
    const std::u16string info = Text::ReplaceAll(lab.GetInfoText(), u"\r\n", u"\n");
    const char* model = lab.IsLabPlus() ? "Lab+" : "Lab";
    if (args.Has("--json")) {
        ordered_json json = ordered_json::object();
        json["typeName"] = Text::ToUtf8(id[itDeviceName]);
        json["firmwareVersion"] = Text::ToUtf8(id[itSoftwareVersion]);
        json["serialNumber"] = Text::ToUtf8(id[itSerialNumber]);
        json["hardwareRevision"] = Text::ToUtf8(id[itHardwareRevision]);
        json["signature"] = Text::ToUtf8(id[itSignature]);
        json["extra"] = Text::ToUtf8(id[itExtra]);
        json["model"] = model;
        json["labPlus"] = lab.IsLabPlus();
        json["port"] = port;
        json["device"] = Text::ToUtf8(device);
        json["infoText"] = Text::ToUtf8(info);
        PrintOut(JsonText(json));
    } else {
        PrintOut(Text::ToUtf8(info) + "\nModel:\t" + model + "\nPort:\tCOM" + std::to_string(port) + " (" +
                 Text::ToUtf8(device) + ")\n");
    }
    return exitOk;
}

}  // namespace

void AddInstrumentInfoCommands(std::vector<SCommand>& list)
{
    list.push_back({"ports", "list the serial ports and their devices",
                    "Usage: sonarklink-cli [--device PATH] ports\n"
                    "Lists the port table: one line per port, \"COMn<TAB>device\".\n",
                    {}, RunPorts});
    list.push_back({"identify", "identify the instrument (type, serial number, firmware, Lab or Lab+)",
                    "Usage: sonarklink-cli [--port N] [--device PATH] identify [--json]\n"
                    "Searches the instrument and shows its identity: type name, serial number,\n"
                    "firmware version, hardware revision, signature, Lab or Lab+, and the port.\n"
                    "  --json   the identity as a JSON object\n",
                    {{"--json", false, ""}}, RunIdentify});
}

}  // namespace cli
