/*
 * Each job opens a cancel scope on the driver for its exchanges, calls the driver's steps in order
 * and turns their true-or-false outcome into an NJobEnd, an NCurveTransfer or a plain bool. For
 * the two enums, the cancel token tells a cancel apart from a failure. Downloads keep a
 * CProgressRelay alive for the transfer so the driver's progress reaches the caller's callbacks.
 * Jobs that change settings read the whole settings record, change their part and write the record
 * back. TakeReadingJob closes its scope before leaving remote mode so that step still runs after a
 * cancel.
 */
#include "session/InstrumentJobs.h"

#include "base/CancelToken.h"
#include "curves/CurveSlot.h"
#include "device/Callback.h"
#include "device/lab/SonarkSettings.h"
#include "streamio/FileException.h"

namespace {

const CVersion kAveragingFrom(2, 2, 0, 0);
constexpr int kAveragedPulses = 8;

using Scope = Device::CZvDevice::CCancelScope;

// Passes the driver's transfer progress on for as long as it exists.
class CProgressRelay : public Device::CCallback {
public:
    // Progress reporting is switched on before the relay tries to register, so the driver sees it
    // wanted from the first callback.
    CProgressRelay(Device::CZvDevice& device, const JobProgress& progress, const JobObjectsArriving& arriving = {})
        : device_(device), progress_(progress), arriving_(arriving)
    {
        SetProgressWanted(true);
        // The relay registers only when a progress callback is given, so an arriving callback on
        // its own is never called; the destructor takes back only a callback this relay actually
        // placed.
        attached_ = progress_ && device_.SetCallback(this);
    }
    ~CProgressRelay() override
    {
        if (attached_) device_.TakeCallback();
    }
    CProgressRelay(const CProgressRelay&) = delete;
    CProgressRelay& operator=(const CProgressRelay&) = delete;

    void OnProgress(int percent, int, int) override { progress_(percent); }
    void OnObjectsArriving(int arrived, int expected) override
    {
        if (arriving_) arriving_(arrived, expected);
    }

private:
    Device::CZvDevice& device_;
    // Both callbacks are held by reference: they must outlive the relay, which they do as
    // arguments of the job that creates it.
    const JobProgress& progress_;
    const JobObjectsArriving& arriving_;
    bool attached_ = false;
};

// Success counts as done even if a cancel came meanwhile; a failure counts as cancelled only when
// the token was set.
NJobEnd Ended(bool ok, const CCancelToken& cancel)
{
    if (ok) return NJobEnd::done;
    return cancel.IsCancelled() ? NJobEnd::cancelled : NJobEnd::failed;
}

NCurveTransfer Transferred(bool ok, const CCancelToken& cancel)
{
    if (ok) return NCurveTransfer::done;
    return cancel.IsCancelled() ? NCurveTransfer::cancelled : NCurveTransfer::failed;
}

}  // namespace

SObjectsRead ReadObjectsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const JobProgress& progress,
                            const JobObjectsArriving& arriving)
{
    Scope scope(lab, cancel);
    CProgressRelay relay(lab, progress, arriving);
    SObjectsRead read;
    // unreadObject is filled in alongside the objects, so a partial read keeps the objects before
    // the unreadable one.
    const bool ok = lab.DownloadAllObjects(read.objects, &read.unreadObject);
    read.end = Ended(ok, cancel);
    read.tooLarge = lab.DownloadWasTooLarge();
    // A cancelled transfer keeps nothing: the flow must not take half a list.
    if (read.end != NJobEnd::done) read.objects.clear();
    return read;
}

SCurveSlotsRead ReadCurveSlotsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    // Checked before the scope opens, so a non-Lab+ instrument is answered without any exchange.
    if (!lab.IsLabPlus()) return {NCurveTransfer::notLabPlus, {}};
    Scope scope(lab, cancel);
    TSonarkSettings record;
    SCurveSlotsRead read;
    read.result = Transferred(lab.ReadSettings(record), cancel);
    if (read.result != NCurveTransfer::done) return read;
    for (int slot = 0; slot < kCurveSlotCount; ++slot) read.curves.push_back(SlotToCurve(record.CurveSlot(slot)));
    return read;
}

NCurveTransfer WriteCurveSlotsJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, int start,
                                  const std::vector<TConvCurve>& curves, bool all)
{
    if (!lab.IsLabPlus()) return NCurveTransfer::notLabPlus;
    // Example: start 2 without all gives slots 2..2 (end 3) and needs at least 3 curves; with all
    // it covers 0..kCurveSlotCount-1 and needs a curve for each slot.
    const int first = all ? 0 : start;
    const int end = all ? kCurveSlotCount : start + 1;
    if (first < 0 || end > kCurveSlotCount || curves.size() < static_cast<std::size_t>(end))
        return NCurveTransfer::failed;
    Scope scope(lab, cancel);
    TSonarkSettings record;
    if (!lab.ReadSettings(record)) return Transferred(false, cancel);
    // The firmware version is passed to CurveToSlot for each slot written.
    const CVersion firmware = lab.GetFirmwareVersion();
    for (int slot = first; slot < end; ++slot)
        CurveToSlot(curves[static_cast<std::size_t>(slot)], firmware, record.CurveSlot(slot));
    return Transferred(lab.WriteSettings(record), cancel);
}

SCheckRead CheckJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, bool setClock, bool readStructure)
{
    Scope scope(lab, cancel);
    SCheckRead read;
    if (setClock) {
        // clockTried is set separately so the caller can tell a clock that was not asked for from
        // one that failed.
        read.clockTried = true;
        read.clockSet = lab.SetClock();
    }
    if (readStructure) {
        read.first = lab.ReadStructureVersions(Device::NStructurePair::first);
        read.second = lab.ReadStructureVersions(Device::NStructurePair::second);
    }
    return read;
}

bool DeleteAllJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    Scope scope(lab, cancel);
    return lab.DeleteAllObjects(false);
}

bool ResetCounterJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel)
{
    Scope scope(lab, cancel);
    TSonarkSettings record;
    // A failed read writes nothing back.
    if (!lab.ReadSettings(record)) return false;
    record.SetObjectCounter(1);
    return lab.WriteSettings(record);
}

bool ProbeJob(Device::CZvDevice& device, CCancelToken& cancel)
{
    Scope scope(device, cancel);
    try {
        Device::SDeviceInfo info;
        if (device.Identify(info)) return true;
        // The remote time-out is switched off only when identification did not succeed.
        device.SetRemoteTimeout(false, 0);
    } catch (const StreamIO::CFileException&) {
        // A port that went away counts as an instrument that does not answer.
    }
    return false;
}

void LetGoJob(Device::CZvDevice& device, CCancelToken& cancel, bool defaultSpeed)
{
    Scope scope(device, cancel);
    try {
        // Link speed and remote mode are handled only for a Lab driver; any other driver just gets
        // its remote time-out switched off.
        if (auto* lab = dynamic_cast<Device::CSonarkLabDevice*>(&device)) {
            if (defaultSpeed) lab->SetLinkSpeed(0);
            lab->LeaveRemoteMode();
        }
        device.SetRemoteTimeout(false, 0);
    } catch (const StreamIO::CFileException&) {
        // A port that went away needs no goodbye.
    }
}

int AveragedPulses(const CVersion& firmware, bool average)
{
    return average && firmware >= kAveragingFrom ? kAveragedPulses : 1;
}

SReading TakeReadingJob(Device::CSonarkLabDevice& lab, CCancelToken& cancel, const SReadingOptions& options)
{
    SReading reading;
    TSonarkSettings settings;
    std::vector<TSonarkObject> taken;
    bool ok = false;
    {
        // The scope lives in its own block, so it has ended before LeaveRemoteMode runs.
        Scope scope(lab, cancel);
        // If reading the settings fails, remote mode is never entered and the early return skips
        // leaving it.
        if (!lab.ReadSettings(settings) || !lab.EnterRemoteMode()) {
            reading.end = Ended(false, cancel);
            return reading;
        }
        Device::SReadingRequest request;
        request.sampleCount = options.samples;
        request.newObject = options.newObject;
        request.pulsesAveraged = AveragedPulses(lab.GetFirmwareVersion(), options.average);
        // A successful call that returns no readings still counts as a failure.
        ok = lab.TakeReadings(taken, request) && !taken.empty();
    }
    // Leaving remote mode is owed to the instrument even after a cancel, so
    // it runs outside the cancel scope (bounded by its own time-out).
    reading.stuckInRemoteMode = !lab.LeaveRemoteMode();
    reading.end = Ended(ok, cancel);
    if (reading.end == NJobEnd::done) {
        // Only the first reading taken becomes the object.
        reading.object = std::move(taken.front());
        settings.CompleteReading(reading.object, lab.SettingsSize(), options.newObject);
    }
    return reading;
}
