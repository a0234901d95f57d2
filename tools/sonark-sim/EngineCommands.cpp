// The binary commands of the simulated Lab / Lab+.

#include <algorithm>

#include "Crc.h"
#include "ProtocolEngine.h"
#include "ReplyFrame.h"

namespace sim {
namespace {

constexpr std::uint16_t kRecordMarkerBytes = 2;
constexpr std::size_t kReadingRequest = 8;
constexpr std::size_t kReadingRequestAveraged = 9;

}  // namespace

// Each command number maps to one handler, and an unknown number is logged and answered with the
// refUnknownCommand status. Commands 23 and 24 share one handler and differ only in the configured
// byte pair they return.
ProtocolEngine::Reply ProtocolEngine::Dispatch(int command, std::span<const std::uint8_t> payload)
{
    switch (command) {
    case 5: return Reading(payload);
    case 12: return ReadSettings(payload);
    case 13: return WriteSettings(payload);
    case 16: return DeleteAll(payload);
    case 17: return Download(payload);
    case 20: return Remote(true, payload);
    case 21: return Remote(false, payload);
    case 22: return SetClock(payload);
    case 23: return Structure(config_.structure23, payload);
    case 24: return Structure(config_.structure24, payload);
    case 244: return RemoteTimeout(payload);
    default: Log("unknown command"); return Reply{Reply::Form::Status, refUnknownCommand, {}, 0};
    }
}

ProtocolEngine::Reply ProtocolEngine::ReadSettings(std::span<const std::uint8_t> payload)
{
    if (!payload.empty()) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    // A Lab's record fits a short reply; a Lab+ record needs the extended form.
    return Reply{Reply::Form::AutoForm, 0, state_.settings, config_.settingsChecksum};
}

ProtocolEngine::Reply ProtocolEngine::WriteSettings(std::span<const std::uint8_t> payload)
{
    // Only the two-byte record length arrives with this command, and it must equal this model's
    // settings size, e.g. 322 for a Lab+. After that, settingsIn_ is emptied and phase_ moves to
    // SettingsData for the record bytes that follow.
    if (payload.size() != 2) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    const std::size_t length = Get16(payload.data());
    if (length != SettingsSize(state_.model)) {
        Log("settings length " + std::to_string(length) + " refused; this model's record has " +
            std::to_string(SettingsSize(state_.model)) + " bytes");
        return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    }
    settingsExpected_ = length;
    settingsIn_.clear();
    phase_ = Phase::SettingsData;
    return Reply{};
}

ProtocolEngine::Reply ProtocolEngine::DeleteAll(std::span<const std::uint8_t> payload)
{
    // The single payload byte must be 0 or 1 and is otherwise unused. The object counter in the
    // settings is left unchanged, so new objects keep counting on.
    if (payload.size() != 1 || payload[0] > 1) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    Log("deleted " + std::to_string(state_.objects.size()) + " objects");
    state_.objects.clear();
    Changed();
    return Reply{};
}

// Record: 2-byte record number, 24-bit L, 16-bit H, the block (H bytes), the
// waveform, 2 trailing bytes. H is the block length and L counts everything
// after the L field up to the trailing bytes (H field, block, waveform), so
// that the waveform has L - H - 2 bytes. The trailing bytes are a CRC-16/ARC
// of the record up to the end of its waveform.
ProtocolEngine::Reply ProtocolEngine::Download(std::span<const std::uint8_t> payload)
{
    if (!payload.empty()) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    std::size_t total = 0;
    // The 7 covers the L, H and trailing fields (3 + 2 + 2). Example: a Lab+ object with 1000
    // samples takes 2 + 7 + 108 + 2000 = 2117 bytes.
    for (const StoredObject& o : state_.objects) total += kRecordMarkerBytes + 7 + o.block.size() + 2 * o.waveform.size();
    Bytes data;
    data.reserve(std::min(total, kMaxExtended));
    std::size_t sent = 0;
    for (const StoredObject& o : state_.objects) {
        const std::size_t waveBytes = 2 * o.waveform.size();
        const std::size_t record = kRecordMarkerBytes + 3 + 2 + o.block.size() + waveBytes + 2;
        // Only whole records are sent. The first record that would take the data past kMaxExtended
        // ends the download, and no object after it is sent.
        if (data.size() + record > kMaxExtended) {
            Log("download limited to " + std::to_string(sent) + " objects by the 24-bit length");
            break;
        }
        const std::size_t start = data.size();
        Append(data, sent, 2);
        // The record number before this is the position in the download from 0, not the block's
        // object id. For the example above, L is 2 + 108 + 2000 = 2110, and 2110 - 108 - 2 leaves
        // the 2000 waveform bytes.
        Append(data, 2 + o.block.size() + waveBytes, 3);
        Append(data, o.block.size(), 2);
        data.insert(data.end(), o.block.begin(), o.block.end());
        for (std::uint16_t s : o.waveform) Append(data, s, 2);
        // start marks this record's first byte, so the CRC covers its number, L, H, block and
        // waveform but no earlier record.
        Append(data, Crc16Arc(std::span(data).subspan(start)), 2);
        ++sent;
    }
    Log("download of " + std::to_string(sent) + " objects, " + std::to_string(data.size()) + " bytes");
    return Reply{Reply::Form::Extended, 0, std::move(data), config_.checksum};
}

ProtocolEngine::Reply ProtocolEngine::Remote(bool on, std::span<const std::uint8_t> payload)
{
    if (!payload.empty()) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    remote_ = on;
    Log(on ? "remote mode on" : "remote mode off");
    return Reply{};
}

ProtocolEngine::Reply ProtocolEngine::SetClock(std::span<const std::uint8_t> payload)
{
    if (state_.model != Model::LabPlus) {
        Log("the Lab has no settable clock");
        return Reply{Reply::Form::Status, refNotThisModel, {}, 0};
    }
    if (payload.size() != 8) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    const auto value = static_cast<std::int64_t>(Get64(payload.data()));
    // Only the difference to clock_() is kept, and Reading adds it back to clock_(), so the
    // instrument clock runs on with the host's. Example: setting 1000 while clock_() returns 400
    // stores 600.
    state_.clockOffset = value - clock_();
    state_.clockSet = true;
    Changed();
    Log("clock set; it differs from this computer's local wall clock by " + std::to_string(state_.clockOffset) +
        " s");
    return Reply{};
}

ProtocolEngine::Reply ProtocolEngine::Structure(const std::uint8_t (&pair)[2], std::span<const std::uint8_t> payload)
{
    if (!payload.empty()) return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    return Reply{Reply::Form::Short, 0, Bytes{pair[0], pair[1]}, 0};
}

ProtocolEngine::Reply ProtocolEngine::RemoteTimeout(std::span<const std::uint8_t> payload)
{
    if (payload.size() != 2 || (payload[0] != 16 && payload[0] != 17))
        return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    // Sub-command 16 sets the time-out to the second byte in seconds, and 17 clears it to 0.
    remoteTimeout_ = payload[0] == 16 ? payload[1] : 0;
    Log("remote time-out " + std::to_string(remoteTimeout_) + " s");
    return Reply{Reply::Form::Short, 0, Bytes{0x00}, 0};
}

// Request: 1, 0xFF, 0xFF, mode, samples (uint16), new object, 8-bit flag
// [, pulses averaged >= 2]. Reply data: m, block, waveform. m counts the
// block together with the checksum that closes the reply, so that a reader
// that counts the checksum among the received bytes finds exactly the
// waveform after the block.
ProtocolEngine::Reply ProtocolEngine::Reading(std::span<const std::uint8_t> p)
{
    // Example: the 8-byte request 1, FF, FF, mode, samples low, samples high, 0, 1 passes. A
    // 9-byte request also needs its last byte, the pulse count, to be at least 2.
    const bool shapeOk = (p.size() == kReadingRequest || p.size() == kReadingRequestAveraged) && p[0] == 1 &&
                         p[1] == 0xFF && p[2] == 0xFF && p[6] <= 1 && p[7] <= 1 &&
                         (p.size() == kReadingRequest || p[8] >= 2);
    if (!shapeOk) {
        Log("malformed reading request");
        return Reply{Reply::Form::Status, refBadPayload, {}, 0};
    }
    if (!remote_) {
        Log("reading refused: not in remote mode");
        return Reply{Reply::Form::Status, refNotRemote, {}, 0};
    }
    const int samples = std::min<int>(Get16(p.data() + 4), config_.maxReadingSamples);
    const bool newObject = p[6] == 1;
    const bool eightBit = p[7] == 1;
    const int averaging = p.size() == kReadingRequestAveraged ? p[8] : 1;

    const std::uint32_t counter = state_.ObjectCounter();
    // Without the new-object flag, a reading continues the last stored object only when that
    // object's id is counter - 1. In that case the reading replaces it and the counter stays.
    // Otherwise the reading is a new object with the counter as its id, and the counter then
    // advances by one.
    const bool continues = !newObject && !state_.objects.empty() && counter > 0 &&
                           Get32(state_.objects.back().block.data() + block::kObjectId) == counter - 1;
    ObjectRecipe recipe;
    recipe.id = continues ? counter - 1 : counter;
    recipe.dateTime = clock_() + state_.clockOffset;
    recipe.samples = samples;
    recipe.averaging = averaging;
    StoredObject object = factory_.Make(state_.settings, recipe);
    Log("reading of object " + std::to_string(recipe.id) + ": " + std::to_string(samples) + " samples, " +
        (eightBit ? "8" : "16") + "-bit, " + std::to_string(averaging) + " pulses");

    Bytes data;
    const int crcBytes = ChecksumWidth(config_.checksum);
    // m counts the block and the checksum bytes, e.g. 108 + 2 = 110 for a Lab+ block with CRC-16
    // (kind 2); a kind with no checksum adds 0.
    Append(data, object.block.size() + static_cast<std::size_t>(crcBytes), 2);
    data.insert(data.end(), object.block.begin(), object.block.end());
    // In 8-bit mode each 12-bit sample keeps only its top 8 bits, so the 2048 zero line becomes
    // 128 and each sample takes one byte instead of two.
    for (std::uint16_t s : object.waveform) {
        if (eightBit)
            data.push_back(static_cast<std::uint8_t>(s >> 4));
        else
            Append(data, s, 2);
    }
    // The object is stored only after its bytes have been copied into the reply, because it is
    // moved from here.
    if (continues) {
        state_.objects.back() = std::move(object);
    } else {
        state_.objects.push_back(std::move(object));
        state_.SetObjectCounter(counter + 1);
    }
    Changed();
    return Reply{Reply::Form::Extended, 0, std::move(data), config_.checksum};
}

}  // namespace sim
