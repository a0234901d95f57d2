// An instrument record turned into a measurement object, on arbitrary
// bytes: the measurement block (time stamp, velocity and correction, curve
// slot, ...), the settings record and the waveform, then every value text
// the grid shows for the object. Layout of the input: the 108-byte block,
// the 322-byte settings record, then 16-bit samples; missing bytes are zero.
// The object must hold what the record holds; nothing may read past a
// buffer or hit an undefined conversion.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "base/ByteOrder.h"
#include "curves/ConvCurve.h"
#include "data/ObjectText.h"
#include "data/SonarkData.h"
#include "data/SonarkDataOwner.h"
#include "device/lab/SonarkObject.h"

namespace {

// An extended document whose library holds the object's own curve, so that
// the strength is computed from the curve the instrument sent.
class COwner : public ISonarkDataOwner {
public:
    void MarkModified() override {}
    bool IsExtended() const override { return true; }
    TConvCurve FindCurve(std::u16string_view name) const override { return ::FindCurve(curves, name); }
    std::vector<TConvCurve> curves;
};

std::size_t Take(std::span<std::uint8_t> out, const std::uint8_t* data, std::size_t size, std::size_t at)
{
    const std::size_t n = std::min(out.size(), size - std::min(at, size));
    if (n > 0) std::copy_n(data + at, n, out.begin());
    return at + out.size();
}

using Formatter = std::u16string (*)(const CSonarkData&, int, bool, bool);

void ShowEveryValue(const CSonarkData& list)
{
    static const Formatter kTexts[] = {
        Time1Text, Time2Text, VelocityText, DistanceText, CrackDepthText, CorrectionFactorText,
        TemperatureText, StrengthText, CurveText, ReboundText, PulseLengthText, CalibrationTimeText,
        CalibrationOffsetText, GainText, ProbeFrequencyText, DensityText, Velocity2Text, PoissonText,
        EModulusText, MeasurementTypeText,
    };
    for (const Formatter text : kTexts) {
        for (const bool metric : {false, true}) text(list, 0, metric, true);
    }
    AmplitudeText(list, 0, false, true);
    ProbeFrequencyHz(list, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TSonarkObject record;
    record.texts = {u"Sonark Lab+", u"2.3.0", u"4711", u"B", u"09020001", u""};
    std::size_t at = Take(record.block, data, size, 0);
    at = Take(record.settings, data, size, at);
    for (; at + 1 < size; at += 2) record.waveform.push_back(ByteOrder::Get16(data + at));

    COwner owner;
    owner.curves.push_back(record.Curve());
    CSonarkData list;
    list.SetOwner(&owner);
    if (!list.AddFromDevice(std::span(&record, 1), amAppend, false)) std::abort();
    const TObject& o = list.At(0);
    if (o.objectId != record.ObjectId() || !std::ranges::equal(o.waveform, record.waveform)) std::abort();
    if (o.curve.name.size() > 10 || o.curve.type != record.CurveBytes()[1]) std::abort();
    const std::uint16_t factor = record.CorrectionFactor();
    if ((factor == 0 || factor == 100) && o.velocity != record.CorrectedVelocity()) std::abort();
    // The strength as a curve library change computes it.
    list.RecalcStrength(0);
    ShowEveryValue(list);
    return 0;
}
