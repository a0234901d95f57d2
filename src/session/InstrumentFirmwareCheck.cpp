/*
 * Turns what the instrument driver reports into a firmware target, and builds a factory that
 * starts one firmware check per target. The factory reads the update account from settings at each
 * call and returns null when no server is set or the check does not start. CStartedCheck keeps the
 * running check behind IFirmwareCheck.
 */
#include "session/InstrumentFirmwareCheck.h"

#include "device/ZvDevice.h"
#include "update/UpdateNames.h"

namespace {

// A started firmware check as the connection holds it.
class CStartedCheck : public IFirmwareCheck {
public:
    bool Start(Update::SFirmwareTarget target, const Update::SUpdateAccount& account, ISettingsStore& settings,
               Update::SFirmwareReports reports)
    {
        return check_.Start(std::move(target), account, settings, std::move(reports));
    }
    void Stop() override { check_.Stop(); }
    bool IsRunning() const override { return check_.IsRunning(); }

private:
    Update::CFirmwareCheck check_;
};

}  // namespace

// Any failed query gives nullopt, and a signature of 0 counts as failed, so no partial target is
// built.
std::optional<Update::SFirmwareTarget> ReadFirmwareTarget(Device::CZvDevice& device)
{
    Device::SDeviceInfo info;
    if (!device.Identify(info)) return std::nullopt;
    std::vector<Device::SComponentVersion> installed;
    if (!device.GetVersions(installed)) return std::nullopt;
    const int signature = device.GetSignature();
    if (signature == 0) return std::nullopt;

    Update::SFirmwareTarget target;
    target.typeCode = Update::TypeCodeText(static_cast<std::uint32_t>(signature));
    // An empty reported type name falls back to the driver's display name.
    target.deviceName = info.typeName.empty() ? device.GetDisplayName() : info.typeName;
    for (const auto& component : installed) target.components.push_back({component.kind, component.version});
    return target;
}

FirmwareCheckFactory MakeFirmwareCheckFactory(ISettingsStore& settings, Update::SFirmwareReports reports)
{
    // `settings` is captured by reference, so it must outlive the factory.
    return [&settings, reports = std::move(reports)](
               const Update::SFirmwareTarget& target) -> std::unique_ptr<IFirmwareCheck> {
        // Read at every call, so a changed account applies from the next connected instrument on.
        const Update::SUpdateAccount account = Update::ReadUpdateAccount(settings);
        if (!account.HasServer()) return nullptr;
        auto check = std::make_unique<CStartedCheck>();
        if (!check->Start(target, account, settings, reports)) return nullptr;
        return check;
    };
}
