#pragma once
// The instrument jobs: every exchange a flow needs, written against the
// driver alone so that they run on a worker thread (CJobRunner) while the
// user-interface thread stays free. A job asks nothing and shows nothing;
// it returns what happened and the flow that awaited it tells the user.
//
// Each job takes the connected Lab driver and the runner's cancel token;
// while it runs, the token's cancel ends the exchange that waits and
// every later one (the driver's cancel scope is set up here).

#include <functional>
#include <optional>
#include <vector>

#include "curves/ConvCurve.h"
#include "device/lab/SonarkLabDevice.h"

class CCancelToken;

/// How a job ended.
enum class NJobEnd { done, failed, cancelled };

/// Transfer progress in percent, called on the job's thread.
using JobProgress = std::function<void(int percent)>;
/// A download's objects as they arrive: complete so far, of about expected
/// (see Device::CountArrivingRecords); called on the job's thread.
using JobObjectsArriving = std::function<void(int arrived, int expected)>;

struct SObjectsRead {
    NJobEnd end = NJobEnd::failed;
    std::vector<TSonarkObject> objects;
    /// The first object that could not be read (counted from 1; the ones
    /// before it are in `objects`), or 0 when every object was read.
    int unreadObject = 0;
    /// The instrument sent more than one download takes (kDownloadCapacity).
    bool tooLarge = false;
};
/// Settings record and every stored object (command 12, then 17).
SObjectsRead ReadObjectsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const JobProgress& progress,
                            const JobObjectsArriving& arriving = {});

/// Outcome of a curve-slot transfer.
enum class NCurveTransfer {
    done,
    failed,
    notLabPlus,  // only a Lab+ has curve slots
    cancelled,
};

struct SCurveSlotsRead {
    NCurveTransfer result = NCurveTransfer::failed;
    std::vector<TConvCurve> curves;  // the five slots in order; "none" for an empty slot
};
SCurveSlotsRead ReadCurveSlotsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel);

/// Writes curves[start] into slot `start` (0-4), or with `all` curves[0..4]
/// into the five slots: the settings record is read fresh, only those slots
/// change and the whole record is written back. A list too short for the
/// slots written fails before anything is sent. Emptying a slot is writing
/// a default ("none") curve into it.
NCurveTransfer WriteCurveSlotsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, int start,
                                  const std::vector<TConvCurve>& curves, bool all);

/// The instrument check's exchanges.
struct SCheckRead {
    bool clockTried = false;
    bool clockSet = false;
    /// Both data-structure version pairs; nothing for a pair the instrument
    /// did not answer.
    std::optional<Device::SStructureVersions> first;
    std::optional<Device::SStructureVersions> second;
};
SCheckRead CheckJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool setClock, bool readStructure);

/// Deletes every object stored on the instrument.
bool DeleteAllJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel);
/// Sets the instrument's object counter to 1 (settings record read, changed, written).
bool ResetCounterJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel);

/// Whether the held instrument still answers its identification; one that
/// does not also gets its remote time-out switched off. Any driver.
bool ProbeJob(Device::CZvDevice& device, CCancelToken& cancel);

/// Says goodbye to the instrument before it is let go: the link speed back
/// to 115200 when `defaultSpeed`, remote mode left and the remote time-out
/// switched off. Failures are not reported (the instrument may be gone).
/// Any driver.
void LetGoJob(Device::CZvDevice& device, CCancelToken& cancel, bool defaultSpeed);

/// What a remote reading is asked for.
struct SReadingOptions {
    std::uint16_t samples = 1024;  // waveform samples
    bool newObject = false;        // the instrument starts a new object with it
    bool average = false;          // average pulses, where the firmware can
};

/// Pulses averaged for a reading: 8 when asked for and the firmware is
/// 2.2.0 or later, else 1.
int AveragedPulses(const CVersion& firmware, bool average);

struct SReading {
    NJobEnd end = NJobEnd::failed;
    TSonarkObject object;  // completed with the settings record and object ID
    /// Remote mode was entered but could not be left.
    bool stuckInRemoteMode = false;
};
/// One remote reading as the live view takes it: settings record, remote
/// mode, the reading, remote mode left again whatever happened.
SReading TakeReadingJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const SReadingOptions& options);
