#pragma once
// Serial port numbers ("COM3") and the devices behind them. The core sees the
// table only through IPortTable; the application installs the one it built
// from its settings (group SerialPorts, "COM3=/dev/ttyUSB0"), a test or the
// command line installs mappings of its own.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StreamIO {

inline constexpr int kMaxPortNumber = 256;

struct SPortEntry {
    int number = 0;
    std::u16string devicePath;

    bool operator==(const SPortEntry&) const = default;
};

class IPortTable {
public:
    virtual ~IPortTable() = default;
    /// The device for port number n (1..256); empty when there is none.
    virtual std::u16string DevicePath(int port) const = 0;
    /// Every known port, ascending by number.
    virtual std::vector<SPortEntry> Ports() const = 0;
};

/// The serial devices the system lists (libserialport), in name order with
/// numbers compared as numbers (ttyS2 before ttyS10).
std::vector<std::u16string> EnumerateSerialDevices();

/// Natural name order: digit runs compare by value.
bool NaturalLess(std::u16string_view a, std::u16string_view b);

/// Reads one mapping "COM3=/dev/ttyUSB0" (the port name in any case, 1..256).
std::optional<SPortEntry> ParsePortMapping(std::u16string_view text);

/// The default table: the enumerated devices numbered from 1 in name order,
/// with explicit entries taking precedence for their numbers. The
/// enumeration runs on every query, so devices plugged in later appear.
class CPortTable : public IPortTable {
public:
    using CEnumerator = std::function<std::vector<std::u16string>()>;

    explicit CPortTable(CEnumerator enumerate = EnumerateSerialDevices);

    /// Sets or replaces the entry for a port number (1..256); false otherwise.
    bool SetEntry(int port, std::u16string devicePath);
    /// Adds a "COM3=/dev/pts/5" mapping; false when the text is not one.
    bool AddMapping(std::u16string_view text);

    std::u16string DevicePath(int port) const override;
    std::vector<SPortEntry> Ports() const override;

private:
    CEnumerator enumerate_;
    std::map<int, std::u16string> entries_;
};

/// The table the serial streams use. Until one is installed, a CPortTable
/// without entries. Any thread.
std::shared_ptr<const IPortTable> GetPortTable();
/// Installs a table; null restores the default. Any thread.
void SetPortTable(std::shared_ptr<const IPortTable> table);

}  // namespace StreamIO
