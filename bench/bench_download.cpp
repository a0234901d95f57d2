// bench_download: how close a download from the instrument comes to the
// time the bytes need on the wire, what the fast link gains, and how fast
// the download reply is parsed.
//
// 1. Parse rate: a 2.2 MB command-17 reply of Lab+ records, parsed into
//    objects again and again (no I/O).
// 2. Paced downloads of a full instrument: sonark-sim with --pace sends at
//    the link rate, 10 bit times per byte (--strict-baud: both ends must
//    really change rate). DownloadAllObjects (settings record and all
//    objects) runs once at 115200 only, then once with the fast link as
//    the program's transfers use it (switch to the firmware's rate,
//    download, switch back; all of it timed). Wire time = bytes the
//    instrument sent x 10 / baud. Goals: each download within 3 % of its own
//    wire time, the fast one at most 0.6 times the wire time at 115200.
//
// Usage: bench_download [objects [samples [runs]]]
//        defaults: 1016 objects of 1024 samples (2.2 MB, a full
//        instrument), 1 run per link.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Text.h"
#include "device/lab/DownloadParser.h"
#include "device/lab/SonarkLabDevice.h"
#include "session/FastLink.h"
#include "streamio/PortTable.h"
#include "streamio/Rs232Stream.h"
#include "support/SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 201;
constexpr std::size_t kRecordOverhead = 7 + 2;        // prefix, L, H, trailing bytes
constexpr std::size_t kSettingsReplyBytes = 1 + 4 + 322 + 2;
constexpr std::size_t kDownloadFrameBytes = 1 + 4 + 2;  // status, header, CRC-16

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::size_t RecordBytes(std::size_t samples) { return kRecordOverhead + kLabPlusBlockSize + 2 * samples; }

std::vector<std::uint8_t> MakeReply(std::size_t totalBytes, std::size_t samples)
{
    std::vector<std::uint8_t> reply;
    reply.reserve(totalBytes);
    std::uint32_t id = 1;
    while (reply.size() + RecordBytes(samples) <= totalBytes) {
        const std::size_t start = reply.size();
        reply.resize(start + RecordBytes(samples), 0);
        std::uint8_t* p = reply.data() + start;
        const auto l = static_cast<std::uint32_t>(kLabPlusBlockSize + 2 + 2 * samples);
        p[2] = static_cast<std::uint8_t>(l);
        p[3] = static_cast<std::uint8_t>(l >> 8);
        p[4] = static_cast<std::uint8_t>(l >> 16);
        ByteOrder::Put16(p + 5, kLabPlusBlockSize);
        p[7] = 0x21;
        ByteOrder::Put32(p + 7 + 10, id++);
        for (std::size_t i = 0; i < samples; ++i) {
            ByteOrder::Put16(p + 7 + kLabPlusBlockSize + 2 * i, static_cast<std::uint16_t>(2048 + (i % 200)));
        }
    }
    return reply;
}

void ParseRate()
{
    const auto reply = MakeReply(2200000, 1024);
    const std::vector<std::uint8_t> settings(kLabPlusSettingsSize, 0);
    const Device::TIdentity identity{u"Sonark Lab+", u"2.3.0", u"1", u"B", u"09020001", u""};
    std::size_t objects = 0;
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        const auto t0 = Clock::now();
        const auto parsed = Device::ParseDownload(reply, kLabPlusBlockSize, settings, identity);
        best = std::min(best, Seconds(Clock::now() - t0));
        objects = parsed.size();
    }
    std::printf("parse: %zu bytes, %zu objects, best of 20: %.2f ms = %.0f MB/s\n", reply.size(), objects,
                best * 1000, reply.size() / best / 1e6);
}

struct STimed {
    bool ok = false;
    int baud = 0;           // the rate the objects came at
    double measured = 0;    // seconds, switching included
    double wire = 0;        // seconds the bytes need at that rate
};

// One download; with `fast`, inside the fast link as a transfer job has it.
STimed TimedDownload(Device::CSonarkLabDevice& lab, bool fast, std::size_t objects, std::size_t samples)
{
    const std::size_t bytes = kSettingsReplyBytes + kDownloadFrameBytes + objects * RecordBytes(samples);
    STimed t;
    std::vector<TSonarkObject> got;
    const auto t0 = Clock::now();
    {
        std::optional<CFastLink> link;
        if (fast) link.emplace(lab, kTransferRateAuto);
        t.baud = static_cast<int>(lab.GetSerialSettings()->baudRate);
        t.ok = lab.DownloadAllObjects(got) && got.size() == objects;
    }
    t.measured = Seconds(Clock::now() - t0);
    t.wire = static_cast<double>(bytes) * 10 / t.baud;
    if (!t.ok) {
        std::printf("download at %d baud failed (%zu of %zu objects) after %.1f s\n", t.baud, got.size(), objects,
                    t.measured);
        return t;
    }
    std::printf("%-9s download at %6d baud: %zu bytes, measured %7.2f s, wire %7.2f s: %.3fx its wire time "
                "(goal <= 1.03x): %s\n",
                fast ? "fast-link" : "default", t.baud, bytes, t.measured, t.wire, t.measured / t.wire,
                t.measured / t.wire <= 1.03 ? "met" : "MISSED");
    std::fflush(stdout);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t objects = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1016;
    const std::size_t samples = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1024;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 1;

    ParseRate();
    std::fflush(stdout);

    testsupport::SimProcess sim({"--pace", "--strict-baud", "--checksum", "2", "--objects", std::to_string(objects),
                                 "--samples", std::to_string(samples)});
    auto table = std::make_shared<StreamIO::CPortTable>([] { return std::vector<std::u16string>{}; });
    table->SetEntry(kPort, Text::FromUtf8(sim.PtyPath()));
    StreamIO::SetPortTable(table);

    Device::CSonarkLabDevice lab;
    std::unique_ptr<StreamIO::CIoStream> port = std::make_unique<StreamIO::CRs232Stream>(
        kPort, StreamIO::ioRead | StreamIO::ioWrite, lab.GetSerialSettings());
    Device::SDeviceInfo info;
    if (!lab.Attach(port, Device::portSerial) || !lab.Identify(info) || !lab.IsLabPlus()) {
        std::printf("no Lab+ on the simulator's terminal\n");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        const STimed slow = TimedDownload(lab, false, objects, samples);
        const STimed fast = TimedDownload(lab, true, objects, samples);
        if (!slow.ok || !fast.ok || slow.baud != 115200) return 1;
        if (lab.GetSerialSettings()->baudRate != 115200) {
            std::printf("the link was not set back to 115200\n");
            return 1;
        }
        const double ratio = fast.measured / slow.wire;
        std::printf("fast-link download / wire time at 115200: %.3fx (goal <= 0.6x): %s\n", ratio,
                    ratio <= 0.6 ? "met" : "MISSED");
        std::fflush(stdout);
    }
    return 0;
}
