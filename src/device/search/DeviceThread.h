#pragma once
// The device thread: one process-wide worker that takes search jobs from a
// queue, opens serial ports one after another, identifies instruments and
// reports through Device::CCallback. Callbacks run on the device thread.
//
// Stopping without killing. A thread cannot be terminated safely on Linux,
// so no step of a search may block for long: port opens do not wait for
// the line, every transfer has a time-out, the cancel flag is read between
// ports, and the port being searched stops transferring as soon as the
// search is cancelled (CSearchPort), while the cancelling thread also
// aborts a transfer already waiting. A cancelled search therefore ends
// within milliseconds, at worst after one exchange time-out (2 s).
//
// CancelJobs and StopDeviceThread wait as long as they are told to. A
// worker still busy after CancelJobs' wait is retired, never detached: it
// keeps its port until its cancelled job returns (it makes no more
// callbacks and takes no more jobs) and is joined later; the next
// SubmitSearch starts a fresh worker. StopDeviceThread aborts the workers'
// transfers and joins those that end; one that has not returned a few
// seconds after its wait (held up in a callback) is retired the same way
// rather than joined or detached, and the stop reports false. Only at the
// program's exit is such a worker detached.

#include <functional>
#include <memory>
#include <string>

#include "device/ZvDevice.h"

namespace Device {

class CCallback;

/// What to search for; the job keeps a copy.
struct SSearchRequest {
    int deviceType = typeSonarkLab;  // NTypes; the driver to search with
    bool searchAll = false;          // try every serial port 1-256
    bool stopAtFirst = true;         // end after the first instrument found
    int port = 1;                    // the only port tried when not searching all
};

/// The serial search for a Lab that stops at the first instrument: only
/// `port`, or every port when `port` is 0 or less.
SSearchRequest SerialSearch(int port);

/// Empties the queue, puts the events in their start states and starts the
/// thread when none runs. False when the thread cannot be created.
bool StartDeviceThread();
/// Cancels what runs and waits up to 2000 ms for the thread to end, then
/// keeps aborting its transfers for up to 3000 ms more and joins it. True
/// when it ended within the first wait; false when it ended later or not at
/// all (it is then retired, see above).
bool StopDeviceThread();
/// Queues a search and starts the thread when there is none. False when
/// either pointer is null.
bool SubmitSearch(CCallback* callback, const SSearchRequest* request);
/// Cancels the queued and running jobs and, with waitMs > 0, waits up to
/// that long for the thread to become idle (see the top of this file for
/// what happens when it does not). A cancel while nothing is queued or
/// running has nothing to act on: it leaves the flag clear and aborts no
/// transfer, so it cannot swallow or disturb the next search.
void CancelJobs(int waitMs);
void ResetCancel();
bool IsCancelled();

/// Type 6: a new Lab driver; any other type: null.
std::unique_ptr<CZvDevice> CreateDriver(int type);
/// Type 6: "Sonark Lab"; any other type: null.
const char16_t* GetTypeName(int type);

/// Where an exception escaping a job is reported (the application's error
/// report); empty restores the default, one line on standard error.
using DeviceThreadErrorSink = std::function<void(const std::u16string& text)>;
void SetDeviceThreadErrorSink(DeviceThreadErrorSink sink);

}  // namespace Device
