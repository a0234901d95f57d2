#pragma once
// Installs a port table with the given entries (and no system devices) for
// the life of the object, then restores the default table.

#include <map>
#include <memory>
#include <string>

#include "base/Text.h"
#include "streamio/PortTable.h"

namespace devicetest {

class PortScope {
public:
    explicit PortScope(const std::map<int, std::string>& entries)
    {
        auto table = std::make_shared<StreamIO::CPortTable>([] { return std::vector<std::u16string>{}; });
        for (const auto& [port, path] : entries) table->SetEntry(port, Text::FromUtf8(path));
        StreamIO::SetPortTable(table);
    }
    ~PortScope() { StreamIO::SetPortTable(nullptr); }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;
};

}  // namespace devicetest
