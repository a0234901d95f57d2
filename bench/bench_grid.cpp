// bench_grid: the object page with a large project, on Qt's offscreen
// platform. It writes a project of N objects (both lists), opens it with
// the document alone, then builds the page's rows (the full rebuild) and
// sets the rebuild time beside the open time; it paints the grid's
// viewport at the top, middle and end and over 100 scroll steps and sets
// the time per frame beside a plain QTableView that shows the same 2N+1
// rows with the same texts (the detail rows hidden in both); and it
// counts the heap the rows take per object.
//
// Times are the best of a few runs (the machine may be shared); a frame is
// one synchronous repaint of the whole viewport. Memory is the heap in use
// (mallinfo2) after the rows were built less before.
//
// Usage: bench_grid [objects [samples [runs]]]
//        defaults: 20000 objects, 2000 samples, 3 runs. The project file
//        goes to $SONARK_BENCH_DIR, else a fresh folder in the temporary folder.

#include <malloc.h>
#include <unistd.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSamples.h"
#include "BenchShell.h"
#include "base/SettingsStore.h"
#include "base/Text.h"
#include "data/DocumentUi.h"
#include "data/ProjectFile.h"
#include "data/SonarkDoc.h"
#include "gui/grid/GridCtrl.h"
#include "gui/kit/AppShell.h"
#include "gui/pages/TabGrid.h"
#include "streamio/StreamRegistry.h"
#include "streamio/ZVArchive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using bench::CBenchShell;
using bench::CBenchUi;

struct SConfig {
    int objects = 20000;
    int samples = 2000;
    int runs = 3;
    fs::path folder;
};

// ------------------------------------------------------------- surroundings

// The same texts in a plain table model.
class CTextModel : public QAbstractTableModel {
public:
    CTextModel(std::vector<QString> texts, int columns, QStringList headers)
        : texts_(std::move(texts)), columns_(columns), headers_(std::move(headers))
    {
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size()) / columns_;
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        return texts_[static_cast<std::size_t>(index.row()) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return headers_.value(section);
    }

private:
    std::vector<QString> texts_;
    int columns_;
    QStringList headers_;
};

// ------------------------------------------------------------- data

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
    o->measurementType = static_cast<std::uint8_t>(i % 7 == 0 ? 3 : 4);
    o->correctionFactor = 100 + i % 20;
    o->velocity = 380000 + static_cast<std::uint32_t>(i % 5000) * 10;
    o->distance = 150000;
    o->crackDepth = 12345;
    o->distanceFromVelocity = static_cast<std::uint8_t>(i % 3);
    o->time1 = o->measuredTime1 = 30000 + static_cast<std::uint32_t>(i % 1000) * 10;
    o->time2 = 41000;
    o->temperature = static_cast<std::int16_t>(i % 400 - 100);
    o->compressiveStrength = 385;
    o->reboundValue = 355;
    o->samplingRate = 2000;
    o->guid = TGuid::NewRandom();
    o->curve.type = ctPolynomial;
    o->curve.coef = {0, 0, 0.01, -5};
    o->curve.name = u"Std";
    bench::FillNoise(o->waveform, samples, i);
    o->sampleCount = static_cast<std::uint16_t>(samples);
    return o;
}

void WriteBenchProject(const fs::path& file, const SConfig& cfg)
{
    CSonarkData original, objects;
    for (int i = 0; i < cfg.objects; ++i) {
        original.Append(MakeObject(i, cfg.samples));
        objects.Append(MakeObject(i, cfg.samples));
    }
    TConvCurve curve;
    curve.type = ctPolynomial;
    curve.coef = {0, 0, 0.01, -5};
    curve.name = u"Std";
    const std::vector<TConvCurve> curves{curve};
    StreamIO::CZVArchive ar(Text::FromUtf8(file.string()), StreamIO::CZVArchive::modeStore, 1024);
    WriteProject(ar, {.originalData = &original, .objects = &objects, .extended = true, .curves = &curves});
    ar.Close();
}

// ------------------------------------------------------------- measuring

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

std::size_t HeapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Time per frame of a scroll area: `frames` repaints, each after `move`.
double FrameSeconds(QAbstractScrollArea& view, int frames, const std::function<void(QScrollBar&)>& move)
{
    QScrollBar& bar = *view.verticalScrollBar();
    const double total = Seconds([&] {
        for (int f = 0; f < frames; ++f) {
            move(bar);
            view.viewport()->repaint();
        }
    });
    return total / frames;
}

struct SPaint {
    double top = 0;
    double middle = 0;
    double end = 0;
    double scroll = 0;  // per step of 100
    double Mean() const { return (top + middle + end + scroll) / 4; }
};

SPaint MeasurePaint(QAbstractScrollArea& view, int runs)
{
    SPaint p;
    const auto at = [](double share) {
        return [share](QScrollBar& bar) { bar.setValue(static_cast<int>(bar.maximum() * share)); };
    };
    constexpr int kStill = 10;
    p.top = Best(runs, [&] { FrameSeconds(view, kStill, at(0)); }) / kStill;
    p.middle = Best(runs, [&] { FrameSeconds(view, kStill, at(0.5)); }) / kStill;
    p.end = Best(runs, [&] { FrameSeconds(view, kStill, at(1)); }) / kStill;
    // 100 wheel steps of three rows from the middle down.
    constexpr int kSteps = 100;
    p.scroll = Best(runs, [&] {
        at(0.5)(*view.verticalScrollBar());
        FrameSeconds(view, kSteps, [](QScrollBar& bar) { bar.setValue(bar.value() + 3 * 22); });
    }) / kSteps;
    return p;
}

void PrintGoal(const char* what, double ratio, double goal)
{
    std::printf("%s: %.2fx (goal at most %.1fx: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

int Run(const SConfig& cfg)
{
    fs::create_directories(cfg.folder);
    const fs::path project = cfg.folder / "bench_grid.zvl";
    WriteBenchProject(project, cfg);
    std::printf("bench_grid: %d objects x %d samples in both lists (%.1f MB file), best of %d, offscreen\n",
                cfg.objects, cfg.samples, static_cast<double>(fs::file_size(project)) / (1024.0 * 1024.0), cfg.runs);

    CBenchUi ui;
    CBenchShell shell;
    const fs::path curves = cfg.folder / "curves";
    const std::u16string path = Text::FromUtf8(project.string());

    // Opening with the document alone: the core's part.
    double open = 1e300;
    for (int k = 0; k < cfg.runs; ++k) {
        CSonarkDoc doc(curves, ui);
        open = std::min(open, Seconds([&] {
            if (!doc.Open(path)) throw std::runtime_error("the project did not open");
        }));
    }

    CSonarkDoc doc(curves, ui);
    if (!doc.Open(path)) throw std::runtime_error("the project did not open");
    const std::size_t heapBefore = HeapInUse();
    std::unique_ptr<CTabGrid> page;
    const double firstBuild = Seconds([&] { page = std::make_unique<CTabGrid>(doc, shell, ui); });
    const std::size_t heapAfter = HeapInUse();
    page->resize(1200, 800);
    page->show();
    QCoreApplication::processEvents();
    // The full rebuild as a change of language or date format brings it.
    const double rebuild = Best(cfg.runs, [&] { page->Retranslate(); });
    CGridCtrl& grid = page->Grid();
    if (grid.GetRowCount() != 2 * cfg.objects + 1) throw std::runtime_error("the grid has a wrong row count");

    // The same rows and texts in a plain table view of the same size.
    const int columns = grid.GetColumnCount();
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(grid.GetRowCount() - 1) * static_cast<std::size_t>(columns));
    for (int row = 1; row < grid.GetRowCount(); ++row)
        for (int col = 0; col < columns; ++col) texts.push_back(grid.ItemText(row, col));
    QStringList headers;
    for (int col = 0; col < columns; ++col) headers << grid.ItemText(0, col);
    CTextModel model(std::move(texts), columns, headers);
    QTableView table;
    table.setModel(&model);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(22);
    table.horizontalHeader()->setFixedHeight(26);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int col = 0; col < columns; ++col) table.setColumnWidth(col, grid.ColumnWidth(col));
    const double hiding = Seconds([&] {
        for (int row = 1; row < model.rowCount({}); row += 2) table.setRowHidden(row, true);
    });
    table.resize(grid.size());
    table.show();
    QCoreApplication::processEvents();

    const SPaint gridPaint = MeasurePaint(grid, cfg.runs);
    const SPaint tablePaint = MeasurePaint(table, cfg.runs);

    const double perObject = (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / cfg.objects;
    std::printf("%-34s %10s\n", "phase", "ms");
    std::printf("%-34s %10.1f\n", "open (document alone)", open * 1e3);
    std::printf("%-34s %10.1f\n", "first build of the rows", firstBuild * 1e3);
    std::printf("%-34s %10.1f\n", "full rebuild", rebuild * 1e3);
    std::printf("%-34s %10.1f\n", "QTableView: hiding the detail rows", hiding * 1e3);
    std::printf("%-34s %10s %10s\n", "paint per frame", "grid ms", "table ms");
    const auto row = [](const char* what, double g, double t) { std::printf("  %-32s %10.3f %10.3f\n", what, g * 1e3, t * 1e3); };
    row("top", gridPaint.top, tablePaint.top);
    row("middle", gridPaint.middle, tablePaint.middle);
    row("end", gridPaint.end, tablePaint.end);
    row("100 scroll steps (per step)", gridPaint.scroll, tablePaint.scroll);
    std::printf("memory per object row: %.0f bytes beyond the object\n", perObject);
    std::printf("goals:\n");
    PrintGoal("rebuild / open", rebuild / open, 2.0);
    PrintGoal("paint / QTableView", gridPaint.Mean() / tablePaint.Mean(), 1.0);
    PrintGoal("memory per object row / 1 KB", perObject / 1024.0, 1.0);

    page.reset();
    std::error_code ec;
    fs::remove_all(cfg.folder, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SConfig cfg;
    if (argc > 1) cfg.objects = std::max(1, std::atoi(argv[1]));
    if (argc > 2) cfg.samples = std::clamp(std::atoi(argv[2]), 0, 65535);
    if (argc > 3) cfg.runs = std::max(1, std::atoi(argv[3]));
    const char* dir = std::getenv("SONARK_BENCH_DIR");
    cfg.folder = dir && *dir ? fs::path(dir) / "bench_grid"
                             : fs::temp_directory_path() / ("bench_grid-" + std::to_string(getpid()));
    StreamIO::InitStreams();
    try {
        return Run(cfg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_grid: %s\n", e.what());
        return 1;
    }
}
