// bench_export: the exports of the object page, on Qt's offscreen platform.
//
// 1. The text export of N objects with waveforms into one file (header
//    block and samples for each object), beside a plain write of the same
//    bytes to the same folder: write calls of the export's buffer size,
//    then flushed to the disk and closed, as the export's file stream does.
//    The ratio is the export's cost over the disk's. Goal: at most 2. Also
//    shown: the write without the flush, and the text alone (the export
//    into /dev/null).
// 2. The graphic export of M objects into PNG (rows "headers and details"
//    unless told otherwise; one picture unless told otherwise): the time
//    per object and the size of what was written. Its peak memory is best
//    read from outside: /usr/bin/time -v bench_export 1 2000 M 1.
//
// Times are the best of a few runs (the machine may be shared); the text
// export and its plain writes take turns within each run, each into a new
// file.
//
// Usage: bench_export [objects [samples [pictureObjects [runs [rows [target]]]]]]
//        defaults: 20000 objects, 2000 samples, 40 picture objects, 3 runs,
//        rows 2 (0 headers only, 1 as is, 2 headers and details), target 5
//        (5 one file, 6 separate files).
//        Files go to $SONARK_BENCH_DIR, else a fresh folder in the temporary folder.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchShell.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/DocumentUi.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "export/CsvExport.h"
#include "gui/dialogs/export/GraphicExport.h"
#include "gui/grid/GridCellDetail.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/TabGrid.h"
#include "session/Runtime.h"
#include "streamio/ZVArchive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench::CBenchShell;
using bench::CBenchUi;

class CQuietCsvUi : public ICsvExportUi {
public:
    void Progress(const std::u16string&, int) override {}
    void FileFailed(const std::u16string& m) override { std::fprintf(stderr, "%s\n", Text::ToUtf8(m).c_str()); }
    int AskFileFailed(const std::u16string&) override { return ffAbort; }
};

std::unique_ptr<TObject> MakeObject(int i, int samples)
{
    auto o = std::make_unique<TObject>();
    o->version = CVersion(2, 1, 0, 0);
    o->deviceName = u"Sonark Lab+";
    o->serialNumber = u"SL-00421";
    o->softwareVersion = u"2.3.1";
    o->hardwareRevision = u"C";
    o->objectId = static_cast<std::uint32_t>(i + 1);
    o->name = u"Object " + Text::FromUtf8(std::to_string(i + 1));
    o->comment = u"north face";
    o->dateTime = 1700000000 + i * 60;
    o->measurementType = 4;
    o->correctionFactor = 100;
    o->velocity = 380000 + static_cast<std::uint32_t>(i % 5000) * 10;
    o->distance = 150000;
    o->time1 = o->measuredTime1 = 30000 + static_cast<std::uint32_t>(i % 1000) * 10;
    o->time2 = 41000;
    o->samplingRate = 2000;
    o->guid = TGuid::NewRandom();
    o->waveform.resize(static_cast<std::size_t>(samples));
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + 1;
    for (auto& s : o->waveform.Writable()) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<std::uint16_t>(1024 + (x >> 21));
    }
    o->sampleCount = static_cast<std::uint16_t>(samples);
    return o;
}

void WriteProjectFile(const fs::path& file, int objects, int samples)
{
    CSonarkData original, list;
    for (int i = 0; i < objects; ++i) list.Append(MakeObject(i, samples));
    StreamIO::CZVArchive ar(Text::FromUtf8(file.string()), StreamIO::CZVArchive::modeStore, 1024);
    WriteProject(ar, {.originalData = &original, .objects = &list, .extended = false});
    ar.Close();
}

double Seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int k = 0; k < runs; ++k) best = std::min(best, Seconds(work));
    return best;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same bytes written as plainly as possible: plain write calls of the
// export's buffer size, then, as the export's file is, flushed to the disk
// and closed.
void PlainWrite(const fs::path& path, const std::string& bytes, bool sync)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, std::min(bytes.size() - at, kCsvWriteBytes));
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    if (sync) ::fsync(fd);
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int objects = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int samples = argc > 2 ? std::atoi(argv[2]) : 2000;
    // 40 objects with their waveforms stay below the one picture's limits.
    const int pictureObjects = argc > 3 ? std::atoi(argv[3]) : 40;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 3;
    const auto pictureRows = static_cast<NGraphicRows>(argc > 5 ? std::atoi(argv[5]) : 2);
    const auto pictureTarget = static_cast<NGraphicTarget>(argc > 6 ? std::atoi(argv[6]) : 5);
    const char* env = std::getenv("SONARK_BENCH_DIR");
    const fs::path folder =
        env ? fs::path(env) : fs::temp_directory_path() / ("bench_export_" + std::to_string(::getpid()));
    fs::create_directories(folder);

    CRuntime runtime{CRuntime::SOptions{}};
    CBenchUi ui;
    CBenchShell shell;

    // 1. The text export against a plain write of its bytes.
    {
        const fs::path project = folder / "text.zvl";
        WriteProjectFile(project, objects, samples);
        CSonarkDoc doc(folder / "curves", ui);
        if (!doc.OpenReadOnly(Text::FromUtf8(project.string()))) return 1;
        SCsvExport job;
        job.path = Text::FromUtf8((folder / "export.csv").string());
        for (int i = 0; i < doc.Objects().GetCount(); ++i) job.indexes.push_back(i);
        CQuietCsvUi csvUi;
        // The text alone: the same export into a file that keeps nothing.
        SCsvExport textOnly = job;
        textOnly.path = u"/dev/null";
        const auto exportOnce = [&] { RunCsvExport(doc.Objects(), job, csvUi, nullptr); };
        exportOnce();
        const std::string bytes = ReadAll(folder / "export.csv");
        // The contenders take turns, so that each round meets the same load
        // of a shared machine; each keeps its best round. Each writes a new
        // file: the previous one is removed beforehand, outside the time.
        const auto fresh = [&](const char* name, const std::function<void()>& work) {
            fs::remove(folder / name);
            return Seconds(work);
        };
        double exportTime = 1e300, writeTime = 1e300, unflushedTime = 1e300, textTime = 1e300;
        for (int k = 0; k < runs; ++k) {
            exportTime = std::min(exportTime, fresh("export.csv", exportOnce));
            unflushedTime = std::min(
                unflushedTime, fresh("plain.csv", [&] { PlainWrite(folder / "plain.csv", bytes, false); }));
            writeTime =
                std::min(writeTime, fresh("plain.csv", [&] { PlainWrite(folder / "plain.csv", bytes, true); }));
            textTime = std::min(textTime, Seconds([&] { RunCsvExport(doc.Objects(), textOnly, csvUi, nullptr); }));
        }
        std::printf("text export: %d objects x %d samples, %.1f MB\n", objects, samples, bytes.size() / 1e6);
        std::printf("  export %.3f s, plain write of the same bytes %.3f s, ratio %.2f (goal <= 2)\n", exportTime,
                    writeTime, exportTime / writeTime);
        std::printf("  plain write: write calls of %zu KiB, then flushed to the disk and closed as the export's "
                    "file is\n",
                    kCsvWriteBytes / 1024);
        std::printf("  without that flush %.3f s (export / unflushed write %.2f); the text alone (to /dev/null) "
                    "%.3f s\n",
                    unflushedTime, exportTime / unflushedTime, textTime);
        std::printf("text export / plain write: %.2fx\n", exportTime / writeTime);
        fs::remove(folder / "export.csv");
        fs::remove(folder / "plain.csv");
    }

    // 2. The graphic export (none asked for: the text alone).
    if (pictureObjects > 0) {
        const fs::path project = folder / "picture.zvl";
        WriteProjectFile(project, pictureObjects, samples);
        CSonarkDoc doc(folder / "curves", ui);
        if (!doc.Open(Text::FromUtf8(project.string()))) return 1;
        CTabGrid page(doc, shell, ui);
        page.resize(1600, 900);
        page.show();
        SGraphicExport job;
        job.all = true;
        job.rows = pictureRows;
        job.target = pictureTarget;
        job.path = Text::FromUtf8((folder / "grid.png").string());
        CGraphicExport run(page, doc);
        run.SetMessage([](QWidget*, const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        bool done = true;
        const double time = Best(runs, [&] { done = run.Run(job); });
        std::uintmax_t bytes = 0;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".png") {
                bytes += entry.file_size();
                ++files;
            }
        std::printf("graphic export, %s, rows option %d: %d objects, %s, %.3f s, %.2f ms per object, %d file(s), "
                    "%.1f MB\n",
                    pictureTarget == NGraphicTarget::oneFile ? "one PNG" : "a PNG per object", int(pictureRows),
                    pictureObjects, done ? "written" : "refused or failed", time, 1000 * time / pictureObjects, files,
                    bytes / 1e6);
        std::printf("  picture %d px wide; the detail rows draw what the page's detail cell draws\n",
                    page.Grid().TotalWidth());
    }
    std::error_code ignored;
    if (!env) fs::remove_all(folder, ignored);
    return 0;
}
