// bench_project: saves and opens a large project through the project file
// layout, deep-copies its object list, and sets the times beside copying the
// same file with plain read/write.
//
// Every phase runs in a child process of its own, so that its peak memory
// (VmHWM, reset at the start of the phase) is not blurred by the others.
// Times are the best of a few runs; the file stays in the page cache, for the
// plain copy as for the project code. Saving ends with an fsync (the file
// stream flushes a written file when it closes it), so the plain copy is
// also timed with one.
//
// Beside opening, "sample arrays alone" reads the same file through a
// 64 KiB buffer into one fresh heap array per object of the same sizes and
// nothing else: what opening cost at the least while every object's samples
// sat in a heap block of their own (the first touch of that much fresh
// memory is most of it). Opening now places a list's samples side by side in
// one sample arena on transparent huge pages, which makes that first touch
// cheaper than this reference; "samples in one arena" is that placement
// alone.
//
// "cli" runs the command line's list --json and export-csv on the project
// and reads their peak memory (getrusage of the child) beside that of
// --version, the process's start; "sync" times the synchronize question's
// comparison of the project with a download of as many records.
//
// SONARK_BENCH_PAGING=0..3 chooses how the arenas' pages are first touched
// (NArenaPaging: small pages, huge pages, small pages faulted ahead in
// batches, both), for comparing them.
//
// Usage: bench_project [objects [samples [runs [phase]]]]
//        defaults: 20000 objects, 2000 samples, 3 runs, all phases; a phase
//        (plain, save, open, arrays, arena, copy, cli, sync) runs alone, for profiling. The
//        files go to $SONARK_BENCH_DIR, else a fresh folder in the temporary
//        folder.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSamples.h"
#include "base/Text.h"
#include "data/ProjectFile.h"
#include "data/SampleArena.h"
#include "data/SonarkData.h"
#include "streamio/FileException.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct SConfig {
    int objects = 20000;
    int samples = 2000;
    int runs = 3;
    std::string phase = "all";
    fs::path folder;
};

// What one phase reports back to the parent through a pipe.
struct SResult {
    bool ok = false;
    bool skipped = false;  // another phase was chosen
    double seconds = 0;
    double cpuSeconds = 0;  // user + system time of the phase: steadier on a shared machine
    long baseKb = 0;  // resident memory when the phase started
    long peakKb = 0;  // highest resident memory during the phase
};

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
    return 0;
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Sets the high-water mark back to the current resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// ------------------------------------------------------------- data

std::unique_ptr<TObject> MakeObject(int i, int samples)
{
    auto o = std::make_unique<TObject>();
    o->version = CVersion(2, 1, 0, 0);
    o->deviceName = u"Sonark Lab+";
    o->serialNumber = u"SL-00421";
    o->softwareVersion = u"2.3.1";
    o->hardwareRevision = u"C";
    o->signature = u"09000001";
    o->objectId = static_cast<std::uint32_t>(i);
    o->name = u"Object " + Text::FromUtf8(std::to_string(i));
    o->comment = u"north face";
    o->dateTime = 1700000000 + i;
    o->correctionFactor = 105;
    o->velocity = 400000 + static_cast<std::uint32_t>(i);
    o->time1 = o->measuredTime1 = 37400;
    o->calibrationTime = 2540;
    o->samplingRate = 2000;
    o->guid = TGuid::NewRandom();
    o->curve.type = ctPolynomial;
    o->curve.coef = {0, 0, 0.01, -5};
    o->curve.name = u"Std";
    bench::FillNoise(o->waveform, samples, i);
    o->sampleCount = static_cast<std::uint16_t>(samples);
    return o;
}

void FillList(CSonarkData& list, const SConfig& cfg)
{
    for (int i = 0; i < cfg.objects; ++i) list.Append(MakeObject(i, cfg.samples));
}

std::vector<TConvCurve> Curves()
{
    TConvCurve c;
    c.type = ctPolynomial;
    c.coef = {0, 0, 0.01, -5};
    c.name = u"Std";
    return {c};
}

// ------------------------------------------------------------- phases

// Runs `prepare` then the timed part in a child process; the peak is reset
// between the two, so it covers the timed part alone.
SResult RunInChild(const std::function<void()>& prepare, const std::function<void()>& timed)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        SResult r;
        try {
            StreamIO::InitStreams();
            prepare();
            ResetPeak();
            r.baseKb = StatusKb("VmRSS:");
            const double cpuStart = CpuSeconds();
            const auto start = Clock::now();
            timed();
            r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            r.cpuSeconds = CpuSeconds() - cpuStart;
            r.peakKb = StatusKb("VmHWM:");
            r.ok = true;
        } catch (const StreamIO::CFileException& e) {
            std::fprintf(stderr, "file error: %s\n", e.what());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
        }
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) && r.ok ? 0 : 1);
    }
    close(fds[1]);
    SResult r;
    if (pid < 0 || read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = {};
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return r;
}

// Best time of `runs` runs (and of `best`, runs measured before); memory
// figures of the last.
SResult Measure(int runs, const std::function<void()>& prepare, const std::function<void()>& timed,
                SResult best = {})
{
    for (int k = 0; k < runs; ++k) {
        const SResult r = RunInChild(prepare, timed);
        if (!r.ok) return r;
        const double fastest = best.ok ? std::min(best.seconds, r.seconds) : r.seconds;
        const double leastCpu = best.ok ? std::min(best.cpuSeconds, r.cpuSeconds) : r.cpuSeconds;
        best = r;
        best.seconds = fastest;
        best.cpuSeconds = leastCpu;
    }
    return best;
}

struct SPhase {
    std::function<void()> prepare;
    std::function<void()> timed;
};

// Two phases by turns (A B A B ...), so that a swing of the machine's load
// falls on both; each keeps its best time.
std::pair<SResult, SResult> MeasureByTurns(int runs, const SPhase& a, const SPhase& b)
{
    SResult bestA, bestB;
    for (int k = 0; k < runs; ++k) {
        bestA = Measure(1, a.prepare, a.timed, bestA);
        bestB = Measure(1, b.prepare, b.timed, bestB);
        if (!bestA.ok || !bestB.ok) break;
    }
    return {bestA, bestB};
}

// What opening cannot beat: the file's bytes read through the same 64 KiB
// buffer as the sample arrays below, and thrown away.
void PlainRead(const fs::path& file)
{
    const int in = open(file.c_str(), O_RDONLY);
    if (in < 0) throw std::runtime_error("plain read: cannot open");
    std::vector<char> buffer(64 * 1024);
    while (read(in, buffer.data(), buffer.size()) > 0) {
    }
    close(in);
}

// `sync`: flush the copy to the disk before closing, as the file stream does
// when it closes a file it wrote.
void PlainCopy(const fs::path& from, const fs::path& to, bool sync)
{
    const int in = open(from.c_str(), O_RDONLY);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) throw std::runtime_error("plain copy: cannot open");
    std::vector<char> buffer(1 << 20);
    for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) > 0;)
        if (write(out, buffer.data(), static_cast<std::size_t>(n)) != n) throw std::runtime_error("plain copy: short write");
    if (sync && fsync(out) != 0) throw std::runtime_error("plain copy: fsync failed");
    close(in);
    close(out);
}

// Fills `arrays` with the samples' bytes of `file` as opening places them:
// one exactly sized array per object, copied from a read buffer.
void ReadIntoArrays(const fs::path& file, const SConfig& cfg, std::vector<std::vector<std::uint16_t>>& arrays)
{
    const int in = open(file.c_str(), O_RDONLY);
    if (in < 0) throw std::runtime_error("arrays: cannot open");
    std::vector<char> buffer(64 * 1024);
    std::size_t at = 0;
    std::size_t end = 0;
    const std::size_t bytes = static_cast<std::size_t>(cfg.samples) * sizeof(std::uint16_t);
    arrays.reserve(2 * static_cast<std::size_t>(cfg.objects));
    for (int k = 0; k < 2 * cfg.objects; ++k) {
        std::vector<std::uint16_t>& samples = arrays.emplace_back(static_cast<std::size_t>(cfg.samples));
        auto* out = reinterpret_cast<char*>(samples.data());
        for (std::size_t done = 0; done < bytes;) {
            if (at == end) {
                const ssize_t n = read(in, buffer.data(), buffer.size());
                if (n <= 0) throw std::runtime_error("arrays: file too short");
                at = 0;
                end = static_cast<std::size_t>(n);
            }
            const std::size_t take = std::min(bytes - done, end - at);
            std::memcpy(out + done, buffer.data() + at, take);
            done += take;
            at += take;
        }
    }
    close(in);
}

// The same into one sample arena sized from the file, as opening places
// the samples: what the arena's first touch costs.
void ReadIntoArena(const fs::path& file, const SConfig& cfg, std::vector<TSamples>& arrays)
{
    const int in = open(file.c_str(), O_RDONLY);
    if (in < 0) throw std::runtime_error("arena: cannot open");
    const CSampleAllocator arena = CSampleArena::Create(static_cast<std::size_t>(fs::file_size(file)));
    std::vector<char> buffer(64 * 1024);
    std::size_t at = 0;
    std::size_t end = 0;
    const std::size_t bytes = static_cast<std::size_t>(cfg.samples) * sizeof(std::uint16_t);
    arrays.reserve(2 * static_cast<std::size_t>(cfg.objects));
    for (int k = 0; k < 2 * cfg.objects; ++k) {
        TSamples& samples = arrays.emplace_back(static_cast<std::size_t>(cfg.samples), arena, TSamples::kUnfilled);
        auto* out = reinterpret_cast<char*>(samples.Writable().data());
        for (std::size_t done = 0; done < bytes;) {
            if (at == end) {
                const ssize_t n = read(in, buffer.data(), buffer.size());
                if (n <= 0) throw std::runtime_error("arena: file too short");
                at = 0;
                end = static_cast<std::size_t>(n);
            }
            const std::size_t take = std::min(bytes - done, end - at);
            std::memcpy(out + done, buffer.data() + at, take);
            done += take;
            at += take;
        }
    }
    if (arena.Arena() != nullptr) arena.Arena()->Seal();
    close(in);
}

void Save(const fs::path& file, const CSonarkData& original, const CSonarkData& objects)
{
    const auto curves = Curves();
    StreamIO::CZVArchive ar(Text::FromUtf8(file.string()), StreamIO::CZVArchive::modeStore, 1024);
    WriteProject(ar, {.originalData = &original, .objects = &objects, .extended = true, .curves = &curves});
    ar.Close();
}

void Open(const fs::path& file, SProjectImage& image)
{
    const CSonarkData none;
    StreamIO::CZVArchive ar(Text::FromUtf8(file.string()), StreamIO::CZVArchive::modeLoad, 1024);
    ReadProject(ar, none, none, image);
    ar.Close();
}

// ------------------------------------------------------------- report

constexpr double kMB = 1024.0 * 1024.0;

// The command line's peak resident memory for `args` (output thrown away).
long CliPeakKb(const std::vector<std::string>& args)
{
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(SONARK_CLI_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SONARK_CLI_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void PrintRow(const char* name, const SResult& r, double megabytes)
{
    if (r.skipped) return;
    if (!r.ok) {
        std::printf("%-22s failed\n", name);
        return;
    }
    std::printf("%-22s %8.3f %8.3f %9.1f %9.1f %9.1f %9.1f\n", name, r.seconds, r.cpuSeconds, megabytes / r.seconds,
                r.peakKb / 1024.0, r.baseKb / 1024.0, (r.peakKb - r.baseKb) / 1024.0);
}

void PrintGoal(const char* what, double value, double goal)
{
    std::printf("  %s: %.2fx (goal <= %.2fx): %s\n", what, value, goal, value <= goal ? "met" : "MISSED");
}

int Run(const SConfig& cfg)
{
    fs::create_directories(cfg.folder);
    const fs::path project = cfg.folder / "bench.zvl";
    const fs::path copy = cfg.folder / "copy.zvl";
    const double samplesMB = 2.0 * cfg.objects * cfg.samples * sizeof(std::uint16_t) / kMB;

    // The file every reading phase uses.
    const SResult made = RunInChild([] {}, [&] {
        CSonarkData original, objects;
        FillList(original, cfg);
        FillList(objects, cfg);
        Save(project, original, objects);
    });
    if (!made.ok) return 1;
    const double fileMB = static_cast<double>(fs::file_size(project)) / kMB;

    std::printf("bench_project: %d objects x %d samples in both lists: samples %.1f MB, file %.1f MB, best of %d\n",
                cfg.objects, cfg.samples, samplesMB, fileMB, cfg.runs);
    std::printf("%-22s %8s %8s %9s %9s %9s %9s\n", "phase", "seconds", "cpu s", "MB/s", "peak MB", "base MB",
                "extra MB");

    const auto wanted = [&](const char* phase) { return cfg.phase == "all" || cfg.phase == phase; };
    const int runs = cfg.runs;
    SResult skipped;
    skipped.skipped = true;
    const std::pair<SResult, SResult> skippedPair{skipped, skipped};
    const auto measure = [&](const char* phase, const std::function<void()>& prepare,
                             const std::function<void()>& timed) {
        return wanted(phase) ? Measure(runs, prepare, timed) : skipped;
    };

    // Both writing phases start without a target file: replacing one that
    // still has dirty pages would charge its writeback to whichever ran second.
    const auto noTarget = [&] { fs::remove(copy); };
    const SResult plain = measure("plain", noTarget, [&] { PlainCopy(project, copy, false); });
    PrintRow("plain read/write copy", plain, fileMB);

    // Saving beside the copy it must match, and opening beside the plain
    // read it cannot beat, each pair by turns.
    CSonarkData original, objects;  // filled in the children only
    const SPhase plainSyncPhase{noTarget, [&] { PlainCopy(project, copy, true); }};
    const SPhase savePhase{[&] { noTarget(); FillList(original, cfg); FillList(objects, cfg); },
                           [&] { Save(copy, original, objects); }};
    const auto [plainSync, save] = wanted("save") ? MeasureByTurns(runs, plainSyncPhase, savePhase)
                                                  : skippedPair;
    PrintRow("  plain copy + fsync", plainSync, fileMB);
    PrintRow("save (WriteProject)", save, fileMB);

    // The image stays alive after the timed part: closing is not opening,
    // and VmHWM is read with the whole project in memory.
    std::unique_ptr<SProjectImage> opened;
    const SPhase readPhase{[] {}, [&] { PlainRead(project); }};
    const SPhase openPhase{[] {}, [&] {
                               opened = std::make_unique<SProjectImage>();
                               Open(project, *opened);
                               if (opened->objects.GetCount() != cfg.objects)
                                   throw std::runtime_error("open read a wrong count");
                           }};
    const auto [plainRead, opening] = wanted("open") ? MeasureByTurns(runs, readPhase, openPhase)
                                                     : skippedPair;
    PrintRow("  plain read", plainRead, fileMB);
    PrintRow("open (ReadProject)", opening, fileMB);

    std::unique_ptr<std::vector<std::vector<std::uint16_t>>> arrays;
    const SResult alone = measure("arrays", [] {}, [&] {
        arrays = std::make_unique<std::vector<std::vector<std::uint16_t>>>();
        ReadIntoArrays(project, cfg, *arrays);
    });
    PrintRow("sample arrays alone", alone, fileMB);

    std::unique_ptr<std::vector<TSamples>> inArena;
    const SResult arenaAlone = measure("arena", [] {}, [&] {
        inArena = std::make_unique<std::vector<TSamples>>();
        ReadIntoArena(project, cfg, *inArena);
    });
    PrintRow("samples in one arena", arenaAlone, fileMB);

    CSonarkData target;
    const SResult copied = measure("copy", [&] { FillList(objects, cfg); }, [&] { target.CopyFrom(objects); });
    PrintRow("CopyFrom (one list)", copied, fileMB / 2);

    // The command line's views that write object by object, as peak memory
    // above the process's start.
    long startKb = 0, listKb = 0, csvKb = 0;
    if (wanted("cli")) {
        const fs::path csv = cfg.folder / "objects.csv";
        startKb = CliPeakKb({"--version"});
        listKb = CliPeakKb({"list", project.string(), "--json"});
        csvKb = CliPeakKb({"export-csv", project.string(), "-o", csv.string()});
        fs::remove(csv);
        std::printf("%-22s %9.1f MB peak (start %.1f MB)\n", "cli list --json", listKb / 1024.0, startKb / 1024.0);
        std::printf("%-22s %9.1f MB peak\n", "cli export-csv", csvKb / 1024.0);
    }

    // The synchronize question's comparison: the project's objects against
    // a download of the same number of records, half of them new.
    double syncSeconds = 0;
    if (wanted("sync")) {
        FillList(objects, cfg);
        std::vector<TSonarkObject> records(static_cast<std::size_t>(cfg.objects));
        for (std::size_t k = 0; k < records.size(); ++k) {
            records[k].texts[itSerialNumber] = u"SL-00421";
            records[k].texts[itDeviceName] = u"Sonark Lab+";
            records[k].texts[itHardwareRevision] = u"C";
            records[k].SetObjectId(static_cast<std::uint32_t>(k + records.size() / 2));
        }
        syncSeconds = 1e9;
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const auto overlap = objects.FindOverlap(records);
            syncSeconds = std::min(syncSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (overlap.count != cfg.objects - cfg.objects / 2) throw std::runtime_error("sync found a wrong overlap");
        }
        std::printf("%-22s %8.4f\n", "synchronize question", syncSeconds);
    }

    std::error_code ec;
    fs::remove(project, ec);
    fs::remove(copy, ec);

    if (cfg.phase != "all") return 0;
    if (!plain.ok || !plainSync.ok || !save.ok || !plainRead.ok || !opening.ok || !alone.ok || !arenaAlone.ok ||
        !copied.ok)
        return 1;
    // Closing a written file stream flushes it to the disk, so saving is set
    // beside the copy that does the same.
    std::printf("goals:\n");
    PrintGoal("save time / (plain copy + fsync) time", save.seconds / plainSync.seconds, 2.0);
    PrintGoal("open time / plain copy time", opening.seconds / plain.seconds, 1.5);
    PrintGoal("open time / plain read time", opening.seconds / plainRead.seconds, 1.3);
    PrintGoal("save cpu time / (plain copy + fsync) cpu time", save.cpuSeconds / plainSync.cpuSeconds, 2.0);
    PrintGoal("open cpu time / plain copy cpu time", opening.cpuSeconds / plain.cpuSeconds, 1.5);
    PrintGoal("peak memory while open / samples", opening.peakKb / 1024.0 / samplesMB, 1.25);
    PrintGoal("cli list --json above start / 64 MiB", (listKb - startKb) / 1024.0 / 64, 1.0);
    PrintGoal("cli export-csv above start / 64 MiB", (csvKb - startKb) / 1024.0 / 64, 1.0);
    PrintGoal("synchronize question / 10 ms", syncSeconds / 0.010, 1.0);
    std::printf("for reference:\n");
    std::printf("  %-40s %6.3fx\n", "sample arrays alone / plain copy time", alone.seconds / plain.seconds);
    std::printf("  %-40s %6.3fx\n", "open time / sample arrays alone", opening.seconds / alone.seconds);
    std::printf("  %-40s %6.3fx\n", "samples in one arena / plain copy time", arenaAlone.seconds / plain.seconds);
    std::printf("  %-40s %6.3fx\n", "open cpu / samples in one arena cpu", opening.cpuSeconds / arenaAlone.cpuSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    SConfig cfg;
    if (argc > 1) cfg.objects = std::max(1, std::atoi(argv[1]));
    if (argc > 2) cfg.samples = std::clamp(std::atoi(argv[2]), 0, 65535);
    if (argc > 3) cfg.runs = std::max(1, std::atoi(argv[3]));
    if (argc > 4) cfg.phase = argv[4];
    if (const char* paging = std::getenv("SONARK_BENCH_PAGING"))
        CSampleArena::SetPaging(static_cast<NArenaPaging>(std::clamp(std::atoi(paging), 0, 3)));
    const char* dir = std::getenv("SONARK_BENCH_DIR");
    const bool ownFolder = dir == nullptr || *dir == '\0';
    cfg.folder = ownFolder ? fs::temp_directory_path() / ("sonark-bench-" + std::to_string(getpid())) : fs::path(dir);
    const int rc = Run(cfg);
    if (ownFolder) {
        std::error_code ec;
        fs::remove_all(cfg.folder, ec);
    }
    return rc;
}
