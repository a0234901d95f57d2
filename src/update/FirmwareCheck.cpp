/*
 * Checks the instrument's server folder for newer firmware and keeps a count of the checks that
 * could not reach the server in the settings. RunFirmwareCheck reads the counter and opens the
 * folder with errors hidden. It then either resets the counter and reports what it found, or
 * passes the counter through CountUnreachable, stores it and may advise the user. CFirmwareCheck
 * runs the same function on a background runner.
 */
#include "update/FirmwareCheck.h"

#include "base/SettingsStore.h"
#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "update/UpdateConnection.h"
#include "update/UpdateNames.h"

namespace Update {
namespace {

constexpr int kDefaultFailLimit = 100;

}  // namespace

SFailCounter CountUnreachable(int count, int limit)
{
    // The count saturates at the largest int instead of overflowing. Example: count 100 and limit
    // 100 give 101 > 100, so the limit halves to 50, the count restarts at 0 and the user is
    // advised; a count below 11 sets the limit to 10 instead of halving it.
    SFailCounter out{count < 0x7FFFFFFF ? count + 1 : count, limit, false};
    if (out.count > out.limit) {
        out.limit = out.count < 11 ? 10 : out.limit / 2;
        out.count = 0;
        out.advise = true;
    }
    return out;
}

NFirmwareCheck RunFirmwareCheck(const SUpdateAccount& account, const SFirmwareTarget& target,
                                ISettingsStore& settings, const SFirmwareReports& reports,
                                const std::atomic<bool>* abort)
{
    const int count = settings.ReadInt(kSettingFailCount).value_or(0);
    const int limit = settings.ReadInt(kSettingFailCountMax).value_or(kDefaultFailLimit);

    CUpdateConnection connection(account, {});
    connection.SetShowErrors(false);
    connection.SetAbortFlag(abort);
    const bool opened = connection.OpenFolder(target.typeCode);
    // Stopped and TLS-refused checks return before the counter is touched, so neither counts as
    // unreachable.
    if (connection.GetFailure() == NFailure::aborted) return NFirmwareCheck::stopped;
    if (connection.GetFailure() == NFailure::insecure) return NFirmwareCheck::insecure;

    // A server that answers without the type's folder was reached all the same.
    if (opened || connection.GetFailure() == NFailure::folder) {
        settings.WriteInt(kSettingFailCount, 0);
        settings.WriteInt(kSettingFailCountMax, kDefaultFailLimit);
        SFirmwareFound found;
        if (opened) {
            const auto entries = connection.List();
            // The counter is already reset by now, so a check stopped during the listing still
            // counts as reached in the settings.
            if (connection.GetFailure() == NFailure::aborted) return NFirmwareCheck::stopped;
            connection.Close();
            // A listing that failed says nothing about newer firmware: no report.
            if (!entries) return NFirmwareCheck::reached;
            found = FindNewestFirmware(*entries, target.components);
        }
        if (reports.found) reports.found(found);
        return NFirmwareCheck::reached;
    }

    const SFailCounter next = CountUnreachable(count, limit);
    settings.WriteInt(kSettingFailCount, next.count);
    settings.WriteInt(kSettingFailCountMax, next.limit);
    if (next.advise && reports.advise)
        reports.advise(Text::Format(Strings::Load(StringId::firmwareCheckAdvice), {target.deviceName}));
    return NFirmwareCheck::unreachable;
}

bool CFirmwareCheck::Start(SFirmwareTarget target, const SUpdateAccount& account, ISettingsStore& settings,
                           SFirmwareReports reports)
{
    if (!account.HasServer()) return false;
    runner_.Start([account, target = std::move(target), &settings, reports = std::move(reports)](
                      const std::atomic<bool>& abort) {
        RunFirmwareCheck(account, target, settings, reports, &abort);
    });
    return true;
}

}  // namespace Update
