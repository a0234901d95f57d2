// Test point files ("id,element,x,y") on arbitrary bytes: a file is read
// whole or not at all, and what was read, imported into objects that carry
// its ids and written again, reads back to as many lines as points.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

#include "data/SonarkData.h"
#include "data/TestPointCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SPointFile file = ReadPointFile(bytes);
    if (file.error.empty() == file.lines.empty()) std::abort();
    std::set<std::uint32_t> ids;
    for (const SPointLine& line : file.lines) {
        if (line.element.size() > kMaxElementLength) std::abort();
        ids.insert(line.id);
    }
    CSonarkData list;
    for (const std::uint32_t id : ids) {
        auto o = std::make_unique<TObject>();
        o->objectId = id;
        o->unitSystem = id % 2;
        list.Append(std::move(o));
    }
    const SPointImport import = PlanPointImport(list, file.lines);
    if (!import.error.empty() && !import.edits.empty()) std::abort();
    for (const STestPointEdit& e : import.edits) StoreTestPoint(*list.GetObject(e.index), e.point);
    std::vector<int> all;
    int points = 0;
    for (int k = 0; k < list.GetCount(); ++k) {
        all.push_back(k);
        points += list.At(k).hasPoint;
    }
    const SPointFile again = ReadPointFile(TestPointCsv(list, all));
    if (static_cast<int>(again.lines.size()) != points) std::abort();
    return 0;
}
