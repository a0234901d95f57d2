#pragma once
// A protocol engine with its own state and a fixed clock, plus helpers that
// speak the program's side of the line and take replies apart.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Crc.h"
#include "ProtocolEngine.h"

namespace simtest {

using sim::Bytes;

inline constexpr std::int64_t kHostClock = 1700000000;   // the host's local wall clock, counted as UTC

struct Extended {
    int kind = -1;
    std::uint32_t length = 0;
    Bytes data;
    Bytes checksum;
    bool checksumOk = false;
};

/// Takes an extended reply apart; kind -1 when the bytes are not one.
inline Extended ParseExtended(const Bytes& reply)
{
    Extended e;
    if (reply.size() < 5 || reply[0] != 0xEF) return e;
    e.kind = reply[1];
    e.length = static_cast<std::uint32_t>(reply[2] | (reply[3] << 8) | (reply[4] << 16));
    const std::size_t width = static_cast<std::size_t>(sim::ChecksumWidth(e.kind));
    if (reply.size() != 5 + e.length + width) return Extended{};
    e.data.assign(reply.begin() + 5, reply.begin() + 5 + e.length);
    e.checksum.assign(reply.begin() + 5 + e.length, reply.end());
    std::uint32_t got = 0;
    for (std::size_t i = 0; i < width; ++i) got |= static_cast<std::uint32_t>(e.checksum[i]) << (8 * i);
    e.checksumOk = got == sim::ChecksumOfKind(e.kind, e.data);
    return e;
}

class EngineHarness {
public:
    explicit EngineHarness(sim::SimConfig config, sim::Model model = sim::Model::LabPlus, int objects = 0,
                           int samples = 64)
        : config_(Prepare(std::move(config), model)),
          state_(sim::InstrumentState::Fresh(model, true)),
          engine_(config_, state_, [this] { return clock_; })
    {
        sim::ObjectFactory(model, config_.structure23[0], 7).AddDemoObjects(state_, objects, samples, 1709542800);
    }

    /// All bytes the engine sends for these input bytes, segments joined.
    Bytes Send(const Bytes& in)
    {
        Bytes out;
        for (const sim::OutSegment& s : engine_.Feed(in)) out.insert(out.end(), s.bytes.begin(), s.bytes.end());
        return out;
    }
    std::vector<sim::OutSegment> Segments(const Bytes& in) { return engine_.Feed(in); }

    /// The reply to a binary command frame.
    Bytes Command(std::uint8_t command, const Bytes& payload = {})
    {
        Bytes frame{static_cast<std::uint8_t>(0xC0 + payload.size()), command};
        frame.insert(frame.end(), payload.begin(), payload.end());
        return Send(frame);
    }

    /// The text exchange as the program runs it: 0x10, acknowledgement, text, CR.
    /// Returns the acknowledgement and the line together.
    Bytes Text(const std::string& text, const std::string& tail = "\r")
    {
        Bytes out = Send(Bytes{0x10});
        const std::string line = text + tail;
        const Bytes rest = Send(Bytes(line.begin(), line.end()));
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    sim::InstrumentState& State() { return state_; }
    sim::ProtocolEngine& Engine() { return engine_; }
    void SetClock(std::int64_t t) { clock_ = t; }

private:
    static sim::SimConfig Prepare(sim::SimConfig c, sim::Model model)
    {
        c.model = model;
        if (c.identity.typeName.empty())
            c.identity = sim::Identity{model == sim::Model::LabPlus ? "Sonark Lab+" : "Sonark Lab", "B", "20417",
                                       "09020001", "2.3.0", "", ""};
        return c;
    }

    std::int64_t clock_ = kHostClock;
    sim::SimConfig config_;
    sim::InstrumentState state_;
    sim::ProtocolEngine engine_;
};

inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace simtest
