// The settings record (command 12) as the Lab driver reads it, on arbitrary
// reply bytes: byte 0 picks the model the instrument identifies as (bit 0:
// Lab+ with 322 bytes, else Lab with 59), the rest is the reply. Every field
// and curve slot of the record is then decoded, and the record is written
// back the way the counter reset does. A record read successfully is zero
// past the model's record size; nothing is read past a buffer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ReplayLine.h"
#include "curves/CurveSlot.h"
#include "device/lab/SonarkLabDevice.h"
#include "device/lab/SonarkSettings.h"

namespace {

// The identification answer that precedes the fuzzed reply.
std::vector<std::uint8_t> Script(bool labPlus, const std::uint8_t* reply, std::size_t size)
{
    const std::string id = std::string("\x06") + (labPlus ? "Sonark Lab+" : "Sonark Lab") + ";HW2;SN1;09000001;2.3.0\r";
    std::vector<std::uint8_t> bytes(id.begin(), id.end());
    bytes.insert(bytes.end(), reply, reply + size);
    return bytes;
}

std::uint64_t DecodeEveryField(const TSonarkSettings& r)
{
    std::uint64_t sum = r.ObjectCounter() + r.CorrectionFactor() + r.CalibrationTime() + r.PulseLength() +
                        r.UnitSystem() + r.Gain() + r.PulseAmplitude() + r.ProbeFrequency() + r.Distance() +
                        r.Velocity() + r.SamplingRate() + r.ZeroLevel() + r.StrengthUnit() + r.CurveIndex();
    for (int k = 0; k < kCurveSlotCount; ++k) {
        const TConvCurve curve = SlotToCurve(r.CurveSlot(k));
        if (curve.name.size() > 10) std::abort();
        sum += r.ReboundValue(k) + curve.type;
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool labPlus = (data[0] & 1) != 0;
    auto owned = std::make_unique<fuzz::CReplayLine>(Script(labPlus, data + 1, size - 1));
    std::unique_ptr<StreamIO::CIoStream> line = std::move(owned);
    Device::CSonarkLabDevice lab;
    Device::SDeviceInfo info;
    if (!lab.Attach(line, Device::portSerial) || !lab.Identify(info) || lab.IsLabPlus() != labPlus) std::abort();

    TSonarkSettings record;
    record.bytes.fill(0xA5);
    if (!lab.ReadSettings(record)) return 0;
    const std::size_t recordSize = lab.SettingsSize();
    if (std::any_of(record.bytes.begin() + static_cast<long>(recordSize), record.bytes.end(),
                    [](std::uint8_t b) { return b != 0; })) {
        std::abort();
    }
    DecodeEveryField(record);
    record.SetObjectCounter(1);
    lab.WriteSettings(record);
    return 0;
}
