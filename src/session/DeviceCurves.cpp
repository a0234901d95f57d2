/*
 * Reads or writes the curve slots of a Lab+ through its settings record. Both functions return
 * notConnected for a null driver without a message, and notLabPlus with a message for another
 * instrument. They then work on a freshly read record. Each failure shows its text through Fail
 * and returns that function's result.
 */
#include "session/DeviceCurves.h"

#include "curves/CurveSlot.h"
#include "data/DocumentUi.h"
#include "data/SonarkDoc.h"
#include "device/lab/SonarkLabDevice.h"
#include "resources/StringTable.h"

namespace Device {
namespace {

// String-table ids that Fail loads through Strings::Load.
constexpr int kReadFailedText = 1342;
constexpr int kUploadFailedText = 1343;
constexpr int kDeleteFailedText = 1345;
constexpr int kLabPlusOnlyText = 1360;

NCurveTransfer Fail(IDocumentUi& ui, int stringId, NCurveTransfer result = NCurveTransfer::failed)
{
    ui.ShowMessage(Strings::Load(stringId), NMessageKind::Information);
    return result;
}

}  // namespace

NCurveTransfer ReadDeviceCurves(CSonarkLabDevice* device, CSonarkDoc& doc, IDocumentUi& ui,
                                std::vector<TConvCurve>& curves)
{
    if (device == nullptr) return NCurveTransfer::notConnected;
    if (!device->IsLabPlus()) return Fail(ui, kLabPlusOnlyText, NCurveTransfer::notLabPlus);
    TSonarkSettings record;
    if (!device->ReadSettings(record)) return Fail(ui, kReadFailedText);
    // Cleared only after the record was read, so a failed read leaves the caller's list unchanged.
    curves.clear();
    for (int slot = 0; slot < kCurveSlotCount; ++slot) curves.push_back(SlotToCurve(record.CurveSlot(slot)));
    doc.KeepInstrumentCurves(curves);
    return NCurveTransfer::done;
}

NCurveTransfer WriteDeviceCurves(CSonarkLabDevice* device, IDocumentUi& ui, int start,
                                 const std::vector<TConvCurve>& curves, bool all, bool deleting)
{
    if (device == nullptr) return NCurveTransfer::notConnected;
    if (!device->IsLabPlus()) return Fail(ui, kLabPlusOnlyText, NCurveTransfer::notLabPlus);
    const int failText = deleting ? kDeleteFailedText : kUploadFailedText;
    const int first = all ? 0 : start;
    const int end = all ? kCurveSlotCount : start + 1;
    // Example: start 2 without all gives slots 2 to 2 (end 3), so curves needs at least 3 entries.
    // A negative start fails here before any exchange.
    if (first < 0 || end > kCurveSlotCount || curves.size() < static_cast<std::size_t>(end)) return Fail(ui, failText);

    TSonarkSettings record;
    if (!device->ReadSettings(record)) return Fail(ui, failText);
    const CVersion firmware = device->GetFirmwareVersion();
    // Each curve is converted for the instrument's firmware version. Slots outside first..end keep
    // what the record held.
    for (int slot = first; slot < end; ++slot) CurveToSlot(curves[static_cast<std::size_t>(slot)], firmware, record.CurveSlot(slot));
    if (!device->WriteSettings(record)) return Fail(ui, failText);
    return NCurveTransfer::done;
}

}  // namespace Device
