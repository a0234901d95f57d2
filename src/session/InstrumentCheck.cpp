// The instrument check: the clock once per connection, and the instrument's
// data-structure versions (commands 23 and 24), whose change makes the
// program save the instrument's objects in a project and then clear them.
#include <array>

#include "data/SonarkDoc.h"
#include "session/Connection.h"
#include "session/InstrumentFlows.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringTable.h"

namespace {

constexpr int kStructureChangedText = 1331;
constexpr int kSaveWarningText = 1332;
constexpr int kStructureReplyCapacity = 100;
constexpr int kStructureReadTimeout = 1000;
constexpr int kStructureBudget = 2000;

}  // namespace

// 1. Flag 2: set the clock when it was not set yet on this connection.
// 2. Flags 4 or 8: read both structure version pairs when they were not read
//    yet on this connection; a pair whose two versions differ starts the
//    data-structure flow. An instrument that never answers with exactly two
//    bytes is not judged.
// 3. A reported reconnection has now been dealt with.
void CInstrumentFlows::InstrumentCheck(int flags)
{
    Device::CSonarkLabDevice* lab = connection_.GetLab();
    const bool reconnected = connection_.IsReconnected();
    if ((flags & checkClock) != 0 && (!clockSet_ || reconnected) && lab) {
        lab->SetClock();
        clockSet_ = true;
    }
    const bool structure = (flags & (checkStructure | checkStructureNoDownload)) != 0;
    if (structure && (!structureChecked_ || reconnected) && lab && !inStructureFlow_) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (ReadStructure(Device::labStructureVersion1, x1, y1)) structureChecked_ = true;
        ReadStructure(Device::labStructureVersion2, x2, y2);
        if (structureChecked_ && (x1 != y1 || x2 != y2)) StructureChanged(flags);
    }
    if (connection_.IsReconnected()) connection_.ClearReconnected();
}

bool CInstrumentFlows::ReadStructure(int command, int& first, int& second)
{
    Device::CSonarkLabDevice* lab = connection_.GetLab();
    if (!lab) return false;
    std::array<std::uint8_t, kStructureReplyCapacity> reply{};
    int received = 0;
    const Device::NError_code result = lab->Transact(static_cast<std::uint8_t>(command), {}, received, reply,
                                                     kStructureReadTimeout, kStructureBudget);
    if (result != Device::ecSuccess || received != 2) return false;
    first = reply[0];
    second = reply[1];
    return true;
}

// The instrument's objects must be kept in a saved project before they are
// deleted: with flag 8 they were just downloaded into the open project,
// otherwise the project is closed and they are downloaded now. Then the
// user saves the project (asked twice); only a saved project lets the
// objects on the instrument go. An empty instrument has nothing to keep:
// neither save (it would write an empty project) nor delete.
void CInstrumentFlows::StructureChanged(int flags)
{
    inStructureFlow_ = true;
    structureDeleted_ = false;
    Message(kStructureChangedText, NMessageKind::Warning);
    bool kept = false;
    if ((flags & checkStructureNoDownload) != 0) {
        kept = lastDownloadKept_;
    } else if (doc_.Close()) {
        DownloadObjects(false);
        kept = lastDownloadKept_;
    }
    if (kept) {
        bool saved = doc_.SaveAs();
        if (!saved) {
            Message(kSaveWarningText, NMessageKind::Warning);
            saved = doc_.SaveAs();
        }
        if (saved) {
            silentDelete_ = true;
            structureDeleted_ = DeleteAll() == NFlowResult::done;
            silentDelete_ = false;
        }
    }
    inStructureFlow_ = false;
}
