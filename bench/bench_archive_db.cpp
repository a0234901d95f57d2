// bench_archive_db: the measurement archive's figures, each a ratio
// printed as "name: N.NNx" with the goal it is held against.
//
//   add_vs_save          adding a project's objects to a fresh SQLite archive
//                        (entries read as the program reads them, packed,
//                        stored in one transaction, on disk) / saving the
//                        same project (both lists, as the program saves it,
//                        beside the target and renamed, on disk); goal <= 2
//   size_vs_project      the archive file's bytes / the project file's bytes;
//                        goal <= 0.6
//   size_vs_objects      the same against a project of the working list
//                        alone, which holds each measurement once
//   find_sqlite          a find by serial number and date range over the
//                        find archive / 50 ms; goal <= 1
//   find_postgresql      the same on PostgreSQL (a server of its own, as the
//                        tests start one); goal <= 1
//
// The objects carry waveforms as an instrument records them: a damped burst
// on the zero line with a few counts of noise. The find archive holds
// `records` objects of 50 instruments over 200 days with short waveforms
// (only the index is measured there), added through the archive in
// batches; the find asks one instrument's day. Times are the best of a few
// runs, wall clock; the processor time of the add and the save are shown
// beside them (the add packs objects on helper threads, so on a machine
// that other work keeps busy its wall time grows more than the save's).
//
// Usage: bench_archive_db [objects [samples [records]]]
//        defaults: 20000 objects, 2000 samples, 1000000 records.
//        Files go to $SONARK_BENCH_DIR, else a fresh temporary folder.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/Archive.h"
#include "archive/ArchiveEntries.h"
#include "base/Text.h"
#include "data/Grading.h"
#include "data/ProjectFile.h"
#include "data/SonarkData.h"
#include "streamio/AtomicFile.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"
#include "support/PostgresServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Archive;

namespace {

struct SConfig {
    int objects = 20000;
    int samples = 2000;
    int records = 1000000;
    fs::path folder;
};

constexpr int kInstruments = 50;
constexpr int kDays = 200;
constexpr std::int64_t kFirstDay = 1704067200;  // 2024-01-01 00:00 UTC
constexpr double kFindGoalSeconds = 0.050;

double Seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// User and system time of the process, every thread.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The best wall time of a few runs, and the processor time of that run.
double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& work, double& cpu)
{
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        prepare();
        const double start = CpuSeconds();
        const double t = Seconds(work);
        if (t < best) {
            best = t;
            cpu = CpuSeconds() - start;
        }
    }
    return best;
}

// A received pulse: a damped burst at the first arrival, a few counts of noise.
void FillBurst(TSamples& wave, int samples, int seed)
{
    wave.resize(static_cast<std::size_t>(samples));
    const auto out = wave.Writable();
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    const double arrival = 180.0 + seed % 40;
    for (int i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        const double noise = static_cast<double>((x >> 16) % 7) - 3.0;
        const double t = i - arrival;
        const double pulse = t > 0 ? 1400.0 * std::exp(-t / 150.0) * std::sin(t / 5.5) : 0.0;
        out[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(2048.0 + pulse + noise));
    }
}

std::unique_ptr<TObject> MakeObject(int i, int samples, int instrument, std::int64_t when)
{
    auto o = std::make_unique<TObject>();
    o->version = CVersion(2, 1, 0, 0);
    o->deviceName = u"Sonark Lab+";
    o->serialNumber = Text::FromUtf8("SL-" + std::to_string(10000 + instrument));
    o->softwareVersion = u"2.3.1";
    o->hardwareRevision = u"C";
    o->signature = u"09000001";
    o->objectId = static_cast<std::uint32_t>(i);
    o->name = u"Object " + Text::FromUtf8(std::to_string(i));
    o->comment = u"north face";
    o->dateTime = when;
    o->measurementType = mtDirect;
    o->correctionFactor = 100;
    o->velocity = 380000 + static_cast<std::uint32_t>(i % 90000);
    o->distance = 15000;
    o->time1 = o->measuredTime1 = 3900;
    o->calibrationTime = 2540;
    o->samplingRate = 2000;
    o->guid = TGuid::NewRandom();
    o->curve.type = ctPolynomial;
    o->curve.coef = {0, 0, 0.01, -5};
    o->curve.name = u"Std";
    o->compressiveStrength = 330;
    FillBurst(o->waveform, samples, i);
    o->sampleCount = static_cast<std::uint16_t>(samples);
    return o;
}

void SaveProject(const fs::path& file, const CSonarkData& original, const CSonarkData* objects)
{
    const std::vector<TConvCurve> curves = {MakeObject(0, 1, 0, 0)->curve};
    StreamIO::CAtomicFile target(Text::FromUtf8(file.string()));
    StreamIO::CZVArchive ar(target.GetHandle(), StreamIO::CZVArchive::modeStore, 1024);
    WriteProject(ar, {objects ? &original : nullptr, objects ? objects : &original, true, &curves, nullptr, nullptr});
    ar.Close();
    target.Commit();
}

std::unique_ptr<CArchive> Open(const SArchiveLocation& location)
{
    SArchiveError error;
    auto archive = CArchive::Open(location, {}, error);
    if (!archive) throw std::runtime_error(Text::ToUtf8(error.message));
    return archive;
}

void RemoveArchiveFile(const fs::path& file)
{
    for (const char* tail : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + tail);
}

// The find archive: `records` objects of 50 instruments, each instrument's
// objects spread over 200 days, added through the archive in batches.
void FillFindArchive(CArchive& archive, int records)
{
    const TGradingTable grading = Grading::DefaultTable();
    constexpr int kBatch = 10000;
    for (int first = 0; first < records; first += kBatch) {
        CSonarkData batch;
        for (int i = first; i < std::min(records, first + kBatch); ++i) {
            const int instrument = i % kInstruments;
            const std::int64_t when = kFirstDay + static_cast<std::int64_t>(i / kInstruments) * kDays * 86400 /
                                                      std::max(1, records / kInstruments);
            batch.Append(MakeObject(i, 16, instrument, when));
        }
        SAddResult result;
        if (const SArchiveError error = archive.Add(ArchiveEntries(batch, grading, u"/lab/find.zvl"), {u"bench", 0}, result))
            throw std::runtime_error(Text::ToUtf8(error.message));
    }
}

// The best of a few finds of one instrument's day in the middle of the range.
double FindTime(CArchive& archive, std::size_t& found)
{
    SArchiveFilter filter;
    filter.serial = u"SL-10017";
    filter.from = kFirstDay + 100 * 86400;
    filter.to = *filter.from + 86400 - 1;
    double best = 1e30;
    for (int k = 0; k < 7; ++k) {
        std::vector<SArchiveRecord> records;
        const double t = Seconds([&] {
            if (const SArchiveError error = archive.Find(filter, records))
                throw std::runtime_error(Text::ToUtf8(error.message));
        });
        found = records.size();
        best = std::min(best, t);
    }
    return best;
}

void PrintRatio(const char* name, double value, double goal, const std::string& note)
{
    std::printf("%s: %.2fx  (goal <= %.2fx: %s; %s)\n", name, value, goal, value <= goal ? "met" : "MISSED",
                note.c_str());
}

int Run(const SConfig& cfg)
{
    StreamIO::InitStreams();
    fs::create_directories(cfg.folder);
    const fs::path project = cfg.folder / "project.zvl";
    const fs::path objectsOnly = cfg.folder / "objects.zvl";
    const fs::path archiveFile = cfg.folder / "archive.sqlite";
    std::printf("bench_archive_db: %d objects x %d samples; find over %d records\n", cfg.objects, cfg.samples,
                cfg.records);

    CSonarkData original, objects;
    for (int i = 0; i < cfg.objects; ++i) {
        const std::int64_t when = kFirstDay + i * 60;
        auto o = MakeObject(i, cfg.samples, 0, when);
        objects.Append(std::make_unique<TObject>(*o));
        original.Append(std::move(o));
    }

    double saveCpu = 0;
    const double save =
        Best(3, [&] { fs::remove(project); }, [&] { SaveProject(project, original, &objects); }, saveCpu);
    SaveProject(objectsOnly, objects, nullptr);

    SArchiveLocation file;
    file.file = archiveFile;
    const TGradingTable grading = Grading::DefaultTable();
    // The parts of the best run: reading the entries, storing them, closing.
    double parts[3] = {};
    double add = 1e30;
    double addCpu = 0;
    for (int run = 0; run < 3; ++run) {
        RemoveArchiveFile(archiveFile);
        double now[3] = {};
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        auto archive = Open(file);
        now[0] = Seconds([&] {
            const auto entries = ArchiveEntries(objects, grading, Text::FromUtf8(project.string()));
            now[1] = Seconds([&] {
                SAddResult result;
                if (const SArchiveError error = archive->Add(entries, {u"bench", 0}, result))
                    throw std::runtime_error(Text::ToUtf8(error.message));
                if (result.added != cfg.objects) throw std::runtime_error("the add missed objects");
            });
        });
        now[2] = Seconds([&] { archive.reset(); });
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        if (total < add) {
            add = total;
            addCpu = CpuSeconds() - cpuStart;
            parts[0] = now[0] - now[1];
            parts[1] = now[1];
            parts[2] = now[2];
        }
    }
    std::printf("add: entries %.3f s, stored %.3f s, closed %.3f s\n", parts[0], parts[1], parts[2]);
    const double archiveBytes = static_cast<double>(fs::file_size(archiveFile));
    const double projectBytes = static_cast<double>(fs::file_size(project));
    const double objectsBytes = static_cast<double>(fs::file_size(objectsOnly));
    std::printf("save %.3f s (processor %.3f s), add %.3f s (processor %.3f s, every thread); project %.1f MB, "
                "working list alone %.1f MB, archive %.1f MB\n",
                save, saveCpu, add, addCpu, projectBytes / 1e6, objectsBytes / 1e6, archiveBytes / 1e6);
    PrintRatio("add_vs_save", add / save, 2.0, "adding to SQLite / saving the project");
    PrintRatio("size_vs_project", archiveBytes / projectBytes, 0.6, "archive / the project as saved");
    PrintRatio("size_vs_objects", archiveBytes / objectsBytes, 0.6, "archive / the working list alone");
    RemoveArchiveFile(archiveFile);
    fs::remove(project);
    fs::remove(objectsOnly);

    // Finds over many records, on each engine.
    SArchiveLocation findFile;
    findFile.file = cfg.folder / "find.sqlite";
    RemoveArchiveFile(findFile.file);
    std::size_t found = 0;
    {
        auto archive = Open(findFile);
        const double fill = Seconds([&] { FillFindArchive(*archive, cfg.records); });
        const double find = FindTime(*archive, found);
        std::printf("sqlite: filled in %.1f s; find %.2f ms, %zu records\n", fill, find * 1e3, found);
        PrintRatio("find_sqlite", find / kFindGoalSeconds, 1.0, "find by serial and day / 50 ms");
    }
    RemoveArchiveFile(findFile.file);

    testsupport::CPostgresServer& server = testsupport::CPostgresServer::Shared();
    auto archive = Open(server.NewDatabase());
    const double fill = Seconds([&] { FillFindArchive(*archive, cfg.records); });
    archive->Database().Execute("ANALYZE");
    const double find = FindTime(*archive, found);
    std::printf("postgresql: filled in %.1f s; find %.2f ms, %zu records\n", fill, find * 1e3, found);
    PrintRatio("find_postgresql", find / kFindGoalSeconds, 1.0, "find by serial and day / 50 ms");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    SConfig cfg;
    if (argc > 1) cfg.objects = std::max(1, std::atoi(argv[1]));
    if (argc > 2) cfg.samples = std::clamp(std::atoi(argv[2]), 1, 65535);
    if (argc > 3) cfg.records = std::max(kInstruments, std::atoi(argv[3]));
    if (const char* dir = std::getenv("SONARK_BENCH_DIR")) {
        cfg.folder = fs::path(dir) / ("bench_archive_db-" + std::to_string(getpid()));
    } else {
        char pattern[] = "/tmp/bench_archive_db-XXXXXX";
        cfg.folder = mkdtemp(pattern) ? pattern : "/tmp/bench_archive_db";
    }
    try {
        const int status = Run(cfg);
        fs::remove_all(cfg.folder);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_archive_db: %s\n", e.what());
        fs::remove_all(cfg.folder);
        return 1;
    }
}
