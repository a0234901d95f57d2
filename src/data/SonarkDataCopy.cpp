// Deep copy of an object list through the RAM disk, in the project layout.
#include <vector>

#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/ZVArchive.h"

using namespace StreamIO;

void CSonarkData::CopyFrom(const CSonarkData& other)
{
    constexpr std::uint32_t kFlags = ioRead | ioWrite | ioCreateAlways;
    CRamStream load(u"RAM:RamStreamLoadSonarklink", kFlags);
    {
        CRamStream store(u"RAM:RamStreamStoreSonarklink", kFlags);
        // The archive closes its stream when it ends, and a RAM file vanishes
        // with its last stream: the bytes move over while it is still open.
        CZVArchive ar(store.GetHandle(), CZVArchive::modeStore, 1024);
        WriteObjectList(ar, other, nullptr);
        ar.Flush();
        load.Reserve(store.GetLength());
        store.SetPosition(0);
        std::vector<std::uint8_t> chunk(1 << 16);
        for (int n; (n = store.Read(chunk.data(), static_cast<int>(chunk.size()))) > 0;) load.Write(chunk.data(), n);
    }

    CSonarkData copy;
    {
        CZVArchive ar(load.GetHandle(), CZVArchive::modeLoad, 1024);
        // The copy is read with this program's own layout, whatever file was read last.
        ReadObjectList(ar, ProgramVersion(), copy, copy);
    }
    RemoveAll();
    TakeObjectsFrom(copy);
    sortMode_ = copy.GetSortMode();
}
