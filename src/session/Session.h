#pragma once
// CSession: the instrument side of one program window (or one command-line
// run) over its document: the instrument, which owns the driver, its worker,
// the link rate and remote mode; the instrument flows; and the live run.
// Front ends build one and reach the instrument only through it.
//
// Destroyed in the reverse order: the live run and the flows let go of the
// instrument before it lets the instrument go. User-interface thread.

#include "session/Instrument.h"
#include "session/InstrumentFlows.h"
#include "session/LiveRun.h"

class CSession {
public:
    /// `doc`, `ui`, `queue` and `progress` (may be null) must outlive the session.
    CSession(CSonarkDoc& doc, IDocumentUi& ui, IUiQueue& queue, IProgressUi* progress = nullptr)
        : instrument_(queue), flows_(instrument_, doc, ui, queue, progress), live_(instrument_, doc, ui, queue)
    {
    }
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    CInstrument& Instrument() { return instrument_; }
    const CInstrument& Instrument() const { return instrument_; }
    CInstrumentFlows& Flows() { return flows_; }
    CLiveRun& Live() { return live_; }
    const CLiveRun& Live() const { return live_; }

private:
    CInstrument instrument_;
    CInstrumentFlows flows_;
    CLiveRun live_;
};
