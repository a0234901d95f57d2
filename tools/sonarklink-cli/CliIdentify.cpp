// ports, identify: the port table and the connected instrument's identity.
#include "CliCommands.h"
#include "JsonWriter.h"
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
        CJsonWriter json;
        json.BeginObject();
        json.Key("typeName");
        json.String(std::u16string_view(id[itDeviceName]));
        json.Key("firmwareVersion");
        json.String(std::u16string_view(id[itSoftwareVersion]));
        json.Key("serialNumber");
        json.String(std::u16string_view(id[itSerialNumber]));
        json.Key("hardwareRevision");
        json.String(std::u16string_view(id[itHardwareRevision]));
        json.Key("signature");
        json.String(std::u16string_view(id[itSignature]));
        json.Key("extra");
        json.String(std::u16string_view(id[itExtra]));
        json.Key("model");
        json.String(std::string_view(model));
        json.Key("labPlus");
        json.Bool(lab.IsLabPlus());
        json.Key("port");
        json.Int(port);
        json.Key("device");
        json.String(std::u16string_view(device));
        json.Key("infoText");
        json.String(std::u16string_view(info));
        json.EndObject();
        PrintOut(json.Text());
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
