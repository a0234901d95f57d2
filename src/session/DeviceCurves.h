#pragma once
// Moving conversion curves between the five curve slots of a Lab+ and the
// local curve library. Every write reads the settings record fresh, changes
// only the addressed slots and writes the whole record back.
//
// Connecting is the caller's job: it passes the connected driver or null.
// Messages go through the document's user interface. User-interface thread.

#include <vector>

#include "curves/ConvCurve.h"

class CSonarkDoc;
class IDocumentUi;

namespace Device {

class CSonarkLabDevice;

enum class NCurveTransfer {
    done,
    failed,         // the message was shown
    notConnected,   // no driver; nothing shown
    notLabPlus,     // message 1360 shown; the caller disconnects the instrument
};

/// Reads the five slots into `curves` (slot order) and has the document
/// keep every curve that is not "none" in its library unless an equal one
/// exists there (CSonarkDoc::KeepInstrumentCurves). Failure message 1342.
NCurveTransfer ReadDeviceCurves(CSonarkLabDevice* device, CSonarkDoc& doc, IDocumentUi& ui,
                                std::vector<TConvCurve>& curves);

/// Writes curves[start] into slot `start` (0-4), or with `all` curves[0..4]
/// into the five slots. `deleting` only selects the failure message (1345,
/// else 1343); deleting is writing default curves. A list too short for the
/// slots written fails with that message before anything is sent.
NCurveTransfer WriteDeviceCurves(CSonarkLabDevice* device, IDocumentUi& ui, int start,
                                 const std::vector<TConvCurve>& curves, bool all, bool deleting);

}  // namespace Device
