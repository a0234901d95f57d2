/*
 * Numbers serial devices as COM ports. CPortTable merges a device enumeration with explicit
 * entries that take over their numbers; the enumeration reruns on every query and is numbered from
 * 1 in natural name order. ParsePortMapping turns "COM3=/dev/ttyUSB0" text into such entries. The
 * active table sits behind a mutex in a function-local static and is handed out as a shared_ptr,
 * so a caller keeps the table it got while another thread installs a different one.
 */
#include "streamio/PortTable.h"

#include "base/Text.h"

#include <algorithm>
#include <libserialport.h>
#include <mutex>

namespace StreamIO {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

struct SActiveTable {
    std::mutex lock;
    std::shared_ptr<const IPortTable> table;
};

SActiveTable& Active()
{
    static SActiveTable active;
    return active;
}

}  // namespace

std::vector<std::u16string> EnumerateSerialDevices()
{
    std::vector<std::u16string> devices;
    sp_port** list = nullptr;
    // A failed listing gives no devices, so only explicit entries stay numbered.
    if (sp_list_ports(&list) != SP_OK) return devices;
    for (sp_port** p = list; *p != nullptr; ++p) {
        if (const char* name = sp_get_port_name(*p)) devices.push_back(Text::FromUtf8(name));
    }
    sp_free_port_list(list);
    std::sort(devices.begin(), devices.end(), NaturalLess);
    return devices;
}

// For "ttyS2" against "ttyS10", the prefixes match and the digit runs "2" and "10" differ in
// length, so "ttyS2" comes first.
bool NaturalLess(std::u16string_view a, std::u16string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t si = i;
            const std::size_t sj = j;
            while (i < a.size() && IsDigit(a[i])) ++i;
            while (j < b.size() && IsDigit(b[j])) ++j;
            std::u16string_view da = a.substr(si, i - si);
            std::u16string_view db = b.substr(sj, j - sj);
            while (da.size() > 1 && da.front() == u'0') da.remove_prefix(1);
            while (db.size() > 1 && db.front() == u'0') db.remove_prefix(1);
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    // Names equal in natural order, such as "ttyS02" and "ttyS2", fall back to the raw text
    // ("ttyS02" first), so distinct names never compare equal.
    return a < b;
}

std::optional<SPortEntry> ParsePortMapping(std::u16string_view text)
{
    const std::size_t eq = text.find(u'=');
    // An '=' at index 4 to 6 allows one to three digits after "COM", so the number cannot
    // overflow; "COM007=x" reads as port 7.
    if (eq == std::u16string_view::npos || eq < 4 || eq > 6) return std::nullopt;
    if (!Text::EqualsNoCase(text.substr(0, 3), u"COM")) return std::nullopt;
    int number = 0;
    for (char16_t c : text.substr(3, eq - 3)) {
        if (!IsDigit(c)) return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    const std::u16string_view path = text.substr(eq + 1);
    if (number < 1 || number > kMaxPortNumber || path.empty()) return std::nullopt;
    return SPortEntry{number, std::u16string(path)};
}

CPortTable::CPortTable(CEnumerator enumerate) : enumerate_(std::move(enumerate))
{
}

bool CPortTable::SetEntry(int port, std::u16string devicePath)
{
    if (port < 1 || port > kMaxPortNumber || devicePath.empty()) return false;
    entries_[port] = std::move(devicePath);
    return true;
}

bool CPortTable::AddMapping(std::u16string_view text)
{
    const auto entry = ParsePortMapping(text);
    return entry && SetEntry(entry->number, entry->devicePath);
}

std::u16string CPortTable::DevicePath(int port) const
{
    if (port < 1 || port > kMaxPortNumber) return {};
    if (const auto it = entries_.find(port); it != entries_.end()) return it->second;
    // An entry wins. Otherwise port n is the nth enumerated device, and a number past the list, or
    // a table without an enumerator, gives empty.
    const std::vector<std::u16string> devices = enumerate_ ? enumerate_() : std::vector<std::u16string>{};
    return static_cast<std::size_t>(port) <= devices.size() ? devices[static_cast<std::size_t>(port) - 1] : std::u16string{};
}

std::vector<SPortEntry> CPortTable::Ports() const
{
    std::map<int, std::u16string> all;
    const std::vector<std::u16string> devices = enumerate_ ? enumerate_() : std::vector<std::u16string>{};
    for (std::size_t i = 0; i < devices.size() && i < static_cast<std::size_t>(kMaxPortNumber); ++i) {
        all[static_cast<int>(i) + 1] = devices[i];
    }
    // Entries overwrite enumerated devices of the same number, but the other enumerated devices
    // keep their numbers, so one device can be listed under two numbers.
    for (const auto& [number, path] : entries_) all[number] = path;
    std::vector<SPortEntry> ports;
    for (auto& [number, path] : all) ports.push_back({number, path});
    return ports;
}

std::shared_ptr<const IPortTable> GetPortTable()
{
    SActiveTable& a = Active();
    std::lock_guard guard(a.lock);
    // Created on first use, and again after SetPortTable(nullptr), which is how null restores the
    // default.
    if (!a.table) a.table = std::make_shared<CPortTable>();
    return a.table;
}

void SetPortTable(std::shared_ptr<const IPortTable> table)
{
    SActiveTable& a = Active();
    std::lock_guard guard(a.lock);
    a.table = std::move(table);
}

}  // namespace StreamIO
