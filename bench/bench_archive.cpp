// bench_archive: 64 MB of typed values in the shape of project files
// (strings, words, double words, word arrays of 2000 samples) written and
// read through CZVArchive on a file stream and on a RAM stream, beside
// writing and reading the same bytes with plain write()/read() in the same
// folder. Every figure is the wall time of one whole pass; "MB/s" is 10^6
// bytes of archive content per second.
//
// The file stream flushes the system buffers when it closes a written file
// (fsync), so the plain write does the same; PlainWriteNoSync shows the
// plain write without it. Files stay in the page cache for reading.
//
// Folder: $SONARK_BENCH_DIR, else the system's temporary folder.

#include "base/Text.h"
#include "streamio/IoStream.h"
#include "streamio/RamStream.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using StreamIO::CZVArchive;

// 64 << 20 is 67,108,864 bytes; Workload keeps adding objects until the archive content passes
// this size.
constexpr std::size_t kTargetBytes = 64u << 20;
// Every object carries this many samples; WriteObject writes it as the count word ahead of the
// array, and ReadAll's index wraps at it.
constexpr std::uint16_t kSamples = 2000;

// The values of one measurement object, as a project file holds them.
struct SObjectValues {
    // Only the values that differ between objects are kept here; WriteObject writes the fixed
    // fields as constants.
    std::u16string version, device, serial, software, hardware, signature, comment, name, guid;
    std::uint32_t id = 0;
    std::uint64_t dateTime = 0;
};

// Built once by Workload. The image is the exact archive content, so the plain write and read move
// the same number of bytes as the archive benchmarks.
struct SWorkload {
    std::vector<SObjectValues> objects;
    std::vector<std::uint16_t> samples;
    std::vector<unsigned char> image;   // the archive's bytes, for the plain calls
    std::string folder;
};

// The write order must match ReadObject field for field, because the archive holds no field tags.
// Every object writes the same shared sample array.
void WriteObject(CZVArchive& ar, const SObjectValues& o, const std::vector<std::uint16_t>& samples)
{
    ar.WriteString(o.version);
    ar.WriteString(o.device);
    ar.WriteString(o.serial);
    ar.WriteString(o.software);
    ar.WriteString(o.hardware);
    ar.WriteString(o.signature);
    ar.WriteDWord(o.id);
    ar.WriteString(o.comment);
    ar.WriteString(o.name);
    ar.WriteQWord(o.dateTime);
    ar.WriteWord(100);
    ar.WriteDWord(0);
    ar.WriteByte(3);
    ar.WriteDWord(15000000);
    ar.WriteByte(0);
    ar.WriteByte(54);
    for (std::uint32_t v : {428100u, 3504u, 3504u, 0u}) ar.WriteDWord(v);
    ar.WriteByte(2);
    ar.WriteWord(10);
    ar.WriteByte(0);
    ar.WriteByte(0);
    ar.WriteDWord(2540);
    for (std::uint16_t v : {12, 800, 30}) ar.WriteWord(v);
    ar.WriteWord(kSamples);
    ar.WriteWords(samples.data(), kSamples);
    ar.WriteWord(2000);
    ar.WriteWord(0);
    ar.WriteDWord(0);
    ar.WriteString(o.guid);
}

// The fixed fields are read and thrown away; they still have to be read so that the stream reaches
// the next value. The sample count comes from the stream and sizes the buffer before ReadWords
// fills it.
void ReadObject(CZVArchive& ar, SObjectValues& o, std::vector<std::uint16_t>& samples)
{
    ar.ReadString(o.version);
    ar.ReadString(o.device);
    ar.ReadString(o.serial);
    ar.ReadString(o.software);
    ar.ReadString(o.hardware);
    ar.ReadString(o.signature);
    o.id = ar.ReadDWord();
    ar.ReadString(o.comment);
    ar.ReadString(o.name);
    o.dateTime = ar.ReadQWord();
    ar.ReadWord();
    ar.ReadDWord();
    ar.ReadByte();
    ar.ReadDWord();
    ar.ReadByte();
    ar.ReadByte();
    for (int i = 0; i < 4; ++i) ar.ReadDWord();
    ar.ReadByte();
    ar.ReadWord();
    ar.ReadByte();
    ar.ReadByte();
    ar.ReadDWord();
    for (int i = 0; i < 3; ++i) ar.ReadWord();
    const std::uint16_t n = ar.ReadWord();
    samples.resize(n);
    ar.ReadWords(samples.data(), n);
    ar.ReadWord();
    ar.ReadWord();
    ar.ReadDWord();
    ar.ReadString(o.guid);
}

// The object count goes first, and ReadAll uses it to know how many objects follow.
void WriteAll(CZVArchive& ar, const SWorkload& w)
{
    ar.WriteDWord(static_cast<std::uint32_t>(w.objects.size()));
    for (const SObjectValues& o : w.objects) WriteObject(ar, o, w.samples);
}

// One object and one sample buffer are reused for every object. The sum depends on the values
// read, so the reads cannot be optimized away.
std::size_t ReadAll(CZVArchive& ar)
{
    const std::uint32_t count = ar.ReadDWord();
    SObjectValues o;
    std::vector<std::uint16_t> samples;
    std::size_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReadObject(ar, o, samples);
        // The index wraps at kSamples: object 2001 adds sample 1.
        sum += samples[i % kSamples] + o.name.size();
    }
    return sum;
}

// The serial, name, id and time follow the index. Only every fourth object (0, 4, 8, …) gets a
// comment, so string lengths vary from object to object.
SObjectValues MakeObject(std::uint32_t i)
{
    const std::u16string n = Text::FromUtf8(std::to_string(i));
    SObjectValues o;
    o.version = u"2.4.4.0";
    o.device = u"Sonark Lab+";
    o.serial = u"ZL-2023-" + n;
    o.software = u"1.06.0012";
    o.hardware = u"C";
    o.signature = u"";
    o.comment = i % 4 == 0 ? u"Pillar north side, second floor, near the joint " + n : u"";
    o.name = u"Object " + n;
    o.guid = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
    o.id = i;
    o.dateTime = 1700000000ull + i;
    return o;
}

// The holder and every archive opened by this name share one RAM stream. The share flags let an
// archive open it while the holder keeps it alive.
const std::u16string kRamName = u"RAM:bench";
constexpr std::uint32_t kRamShare = StreamIO::ioShareRead | StreamIO::ioShareWrite;

// The static is built on the first call, and main makes that call before any benchmark runs, so
// building it is never timed. One object is written first to measure its size, which also includes
// the 4-byte count. For example, at 4400 bytes per object the count is 67108864 / 4400 + 1 =
// 15253, which is just over 64 MB.
SWorkload& Workload()
{
    static SWorkload w = [] {
        SWorkload w;
        const char* dir = std::getenv("SONARK_BENCH_DIR");
        w.folder = dir != nullptr ? dir : std::filesystem::temp_directory_path().string();
        w.samples.resize(kSamples);
        for (std::uint16_t i = 0; i < kSamples; ++i) w.samples[i] = static_cast<std::uint16_t>(2048 + (i * 37) % 900);
        // One object is about 4.4 kB; add objects until the content reaches 64 MB.
        StreamIO::CRamStream holder(kRamName, StreamIO::ioRead | StreamIO::ioWrite | StreamIO::ioCreateAlways | kRamShare);
        std::size_t perObject = 0;
        {
            w.objects.push_back(MakeObject(0));
            // The probe lives in its own scope, so it is destroyed before the holder's length is
            // read.
            CZVArchive probe(kRamName, CZVArchive::modeStore);
            WriteAll(probe, w);
        }
        perObject = static_cast<std::size_t>(holder.GetLength());
        const std::size_t count = kTargetBytes / perObject + 1;
        for (std::uint32_t i = 1; i < count; ++i) w.objects.push_back(MakeObject(i));
        {
            CZVArchive ar(kRamName, CZVArchive::modeStore);
            WriteAll(ar, w);
        }
        // After the full rewrite, the holder's length is the size of the whole archive, and the
        // image copies it from offset 0.
        w.image.resize(static_cast<std::size_t>(holder.GetLength()));
        holder.SetPosition(0);
        holder.Read(w.image.data(), static_cast<int>(w.image.size()));
        return w;
    }();
    return w;
}

// Joins the leaf to the folder and converts the path to UTF-16 for the stream API.
std::u16string FileName(const char* leaf)
{
    return Text::FromUtf8((std::filesystem::path(Workload().folder) / leaf).string());
}

// Bytes are the image size times the iteration count. kIsRate divides by the elapsed time, which
// is wall time under UseRealTime, so the counter is 10^6 bytes per second.
void Report(benchmark::State& state)
{
    const double bytes = static_cast<double>(Workload().image.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

// Opening and Close are inside the timed loop, so each pass includes the file stream's closing
// work.
void ArchiveWriteFile(benchmark::State& state)
{
    const SWorkload& w = Workload();
    const std::u16string name = FileName("bench_archive.zvl");
    for (auto _ : state) {
        CZVArchive ar(name, CZVArchive::modeStore);
        WriteAll(ar, w);
        ar.Close();
    }
    Report(state);
}

// The file is written once, outside the timed loop, and every pass reads that same content.
void ArchiveReadFile(benchmark::State& state)
{
    const SWorkload& w = Workload();
    const std::u16string name = FileName("bench_archive.zvl");
    {
        CZVArchive ar(name, CZVArchive::modeStore);
        WriteAll(ar, w);
    }
    for (auto _ : state) {
        CZVArchive ar(name, CZVArchive::modeLoad);
        benchmark::DoNotOptimize(ReadAll(ar));
        ar.Close();
    }
    Report(state);
}

// The holder keeps the RAM stream alive across passes, so each pass writes into an existing
// stream.
void ArchiveWriteRam(benchmark::State& state)
{
    const SWorkload& w = Workload();
    StreamIO::CRamStream holder(kRamName, StreamIO::ioRead | StreamIO::ioCreateAlways | kRamShare);
    for (auto _ : state) {
        CZVArchive ar(kRamName, CZVArchive::modeStore);
        WriteAll(ar, w);
        ar.Close();
    }
    Report(state);
}

// As with the file, the content is written once before timing, and only the loads are measured.
void ArchiveReadRam(benchmark::State& state)
{
    const SWorkload& w = Workload();
    StreamIO::CRamStream holder(kRamName, StreamIO::ioRead | StreamIO::ioCreateAlways | kRamShare);
    {
        CZVArchive ar(kRamName, CZVArchive::modeStore);
        WriteAll(ar, w);
    }
    for (auto _ : state) {
        CZVArchive ar(kRamName, CZVArchive::modeLoad);
        benchmark::DoNotOptimize(ReadAll(ar));
        ar.Close();
    }
    Report(state);
}

// write may accept fewer bytes than asked, so the loop continues from the offset already written;
// a zero or negative result throws. When sync is set, fsync runs before close to match the file
// stream.
void PlainWrite(const std::string& path, const std::vector<unsigned char>& image, bool sync)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error("open failed: " + path);
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t n = ::write(fd, image.data() + done, image.size() - done);
        if (n <= 0) throw std::runtime_error("write failed");
        done += static_cast<std::size_t>(n);
    }
    if (sync && ::fsync(fd) != 0) throw std::runtime_error("fsync failed");
    ::close(fd);
}

void PlainWriteFile(benchmark::State& state)
{
    const SWorkload& w = Workload();
    const std::string path = (std::filesystem::path(w.folder) / "bench_plain.bin").string();
    for (auto _ : state) PlainWrite(path, w.image, true);
    Report(state);
}

void PlainWriteNoSync(benchmark::State& state)
{
    const SWorkload& w = Workload();
    const std::string path = (std::filesystem::path(w.folder) / "bench_plain.bin").string();
    for (auto _ : state) PlainWrite(path, w.image, false);
    Report(state);
}

// The file is written without fsync before timing, so the reads come from the page cache. A short
// or failed read ends that pass's loop.
void PlainReadFile(benchmark::State& state)
{
    const SWorkload& w = Workload();
    const std::string path = (std::filesystem::path(w.folder) / "bench_plain.bin").string();
    PlainWrite(path, w.image, false);
    std::vector<unsigned char> back(w.image.size());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        while (done < back.size()) {
            const ssize_t n = ::read(fd, back.data() + done, back.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(back.data());
    }
    Report(state);
}

// UseRealTime makes both the reported times and the MB/s rate use wall time.
BENCHMARK(ArchiveWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainWriteNoSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ArchiveReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ArchiveWriteRam)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ArchiveReadRam)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// InitStreams must come before Workload, which opens a RAM stream. Workload is built here so that
// no benchmark pays for it.
int main(int argc, char** argv)
{
    StreamIO::InitStreams();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Workload();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The error_code overload keeps a missing file, such as one from a benchmark filtered out,
    // from throwing.
    for (const char* leaf : {"bench_archive.zvl", "bench_plain.bin"}) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(Workload().folder) / leaf, ec);
    }
    // Streams are closed only after every benchmark and the file removal are done.
    StreamIO::CloseAllStreams();
    return 0;
}
