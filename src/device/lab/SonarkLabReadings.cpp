// Remote readings (command 5): the instrument measures at once and sends
// the measurement block with its waveform.
#include <algorithm>
#include <array>

#include "base/ByteOrder.h"
#include "device/lab/ReadingParser.h"
#include "device/lab/SonarkLabDevice.h"

namespace Device {
namespace {

constexpr int kReadingTimeout = 1500;
constexpr int kReadingBudget = 80000;
constexpr std::size_t kRequestSize = 8;          // a ninth byte asks for averaging
constexpr std::uint8_t kTakeReading = 1;
constexpr std::uint8_t kRequestFiller = 0xFF;    // bytes 1 and 2: constants the instrument expects
constexpr int kMaxPulsesAveraged = 255;

// Builds the 8-byte request with the sample count as a 16-bit value at bytes 4 and 5. A ninth byte
// is added only for two or more pulses, clamped at 255: 300 pulses gives 255, while 1 pulse adds
// nothing.
std::vector<std::uint8_t> ReadingRequest(const SReadingRequest& request)
{
    std::vector<std::uint8_t> bytes(kRequestSize, 0);
    bytes[0] = kTakeReading;
    bytes[1] = kRequestFiller;
    bytes[2] = kRequestFiller;
    bytes[3] = request.mode;
    ByteOrder::Put16(bytes.data() + 4, request.sampleCount);
    bytes[6] = request.newObject ? 1 : 0;
    bytes[7] = request.eightBit ? 1 : 0;
    if (request.pulsesAveraged >= 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::min(request.pulsesAveraged, kMaxPulsesAveraged)));
    }
    return bytes;
}

}  // namespace

// A failure on reading i returns false but keeps readings 0 to i-1 in objects.
bool CSonarkLabDevice::TakeReadings(std::vector<TSonarkObject>& objects, const SReadingRequest& request)
{
    objects.clear();
    if (!IsAttached()) return false;
    const std::size_t size = SettingsSize();
    std::array<std::uint8_t, kLabPlusSettingsSize + 2> settings{};
    // Reads the record plus 2 extra bytes. Without readSettingsFirst the array stays zero and
    // zeros are copied into each object.
    if (request.readSettingsFirst && !ReadSettingsInto(std::span(settings).first(size + 2))) return false;

    const auto payload = ReadingRequest(request);
    std::vector<std::uint8_t> reply(kReadingCapacity);
    for (int i = 0; i < request.count; ++i) {
        int received = 0;
        if (Run(labReading, payload, received, reply, kReadingTimeout, kReadingBudget) != ecSuccess) return false;
        // The checksum bytes are not waveform.
        const int dataBytes = std::max(received - Channel()->LastChecksumSize(), 0);
        TSonarkObject object;
        ParseReading(std::span(reply).first(static_cast<std::size_t>(dataBytes)), static_cast<std::size_t>(received),
                     BlockSize(), request.eightBit, object);
        // Only the record's own size bytes are copied; the 2 extra bytes read are not.
        std::copy_n(settings.begin(), size, object.settings.begin());
        // Every object carries a copy of the identity texts stored by the last successful
        // Identify.
        object.texts = identity_;
        objects.push_back(std::move(object));
    }
    return true;
}

}  // namespace Device
