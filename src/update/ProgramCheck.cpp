/*
 * Looks for a newer program installer. SearchInstaller opens, lists and closes the product folder
 * on the caller's connection. CProgramCheck::Start runs it on a background runner with errors
 * hidden and the runner's stop flag set.
 */
#include "update/ProgramCheck.h"

namespace Update {

SInstallerSearch SearchInstaller(CUpdateConnection& connection, CVersion current, const std::function<void()>& opened)
{
    SInstallerSearch result;
    if (!connection.OpenFolder()) return result;
    if (opened) opened();
    const auto entries = connection.List();
    if (entries) {
        result.reached = true;
        result.newest = FindNewestInstaller(*entries, current);
        if (result.newest && result.newest->size < 0) {
            const auto size = connection.FileSize(result.newest->name);
            if (size) result.newest->size = *size;
            else result = SInstallerSearch{};
        }
    }
    connection.Close();
    return result;
}

bool CProgramCheck::Start(const SUpdateAccount& account, const SProductInfo& product, Report report)
{
    if (!account.HasServer()) return false;
    runner_.Start([account, product, report = std::move(report)](const std::atomic<bool>& abort) {
        CUpdateConnection connection(account, product.name);
        connection.SetShowErrors(false);
        connection.SetAbortFlag(&abort);
        const SInstallerSearch search = SearchInstaller(connection, product.version);
        if (!search.reached || abort) return;
        if (report) report(search.newest ? search.newest->version : CVersion());
    });
    return true;
}

}  // namespace Update
