// Survey maps: 100 elements of 48 test points each (half on a regular grid,
// half scattered, so both the bilinear and Qhull's path run), each laid out
// and drawn into a picture as the Map page and the command line's PNG draw
// it, and written as SVG text. Beside them a plain loop that colours every
// pixel of the same pictures, the least any map drawing costs.
//
//   bench_map [WIDTHxHEIGHT [ELEMENTS [POINTS]]] [--benchmark_...]
//
// Prints the times of Google Benchmark, then ratios as "name: N.NNx"; the
// goal: all elements drawn within a second (map_png / 1 s below 1.00x; the
// processor's time beside it, map_png cpu / 1 s).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "base/Text.h"
#include "data/Grading.h"
#include "data/SonarkData.h"
#include "gui/paint/MapPainter.h"
#include "map/MapSvg.h"
#include "support/SurveyObjects.h"

namespace {

struct SWorkload {
    int width = 800;
    int height = 600;
    int elements = 100;
    int points = 48;
    CSonarkData list;
    std::vector<std::u16string> names;
    TGradingTable grading = Grading::DefaultTable();
};

SWorkload& Work()
{
    static SWorkload w;
    return w;
}

void Build(SWorkload& w)
{
    std::uint32_t id = 1;
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    const int columns = std::max(2, static_cast<int>(std::lround(std::sqrt(w.points * 4.0 / 3.0))));
    for (int e = 0; e < w.elements; ++e) {
        const std::u16string name = u"Element " + Text::FromUtf8(std::to_string(e + 1));
        w.names.push_back(name);
        const bool scattered = e % 2 == 1;
        for (int k = 0; k < w.points; ++k) {
            double x = (k % columns) * 0.25;
            double y = (k / columns) * 0.25;
            if (scattered) {
                x += (random() - 0.5) * 0.2;
                y += (random() - 0.5) * 0.2;
            }
            const double v = 3000.0 + 1800.0 * random();
            w.list.Append(testsupport::SurveyObject(id++, name, x, y, v));
        }
    }
}

Map::SMapScene Scene(const SWorkload& w, const std::u16string& name, const Map::SMapStyle& style)
{
    const Map::SSurveyElement e = Map::CollectSurveyPoints(w.list, name, Map::NMapQuantity::velocity, w.grading);
    return Map::BuildMapScene(e, w.grading, w.width, w.height, style);
}

void BM_MapScenes(benchmark::State& state)
{
    const SWorkload& w = Work();
    const Map::SMapStyle style = QtMapStyle();
    for (auto _ : state)
        for (const std::u16string& name : w.names) benchmark::DoNotOptimize(Scene(w, name, style).markers.size());
}

void BM_MapPng(benchmark::State& state)
{
    const SWorkload& w = Work();
    const Map::SMapStyle style = QtMapStyle();
    for (auto _ : state)
        for (const std::u16string& name : w.names) {
            const QImage image = RenderMapImage(Scene(w, name, style));
            benchmark::DoNotOptimize(image.constBits());
        }
}

void BM_MapSvg(benchmark::State& state)
{
    const SWorkload& w = Work();
    for (auto _ : state)
        for (const std::u16string& name : w.names) benchmark::DoNotOptimize(Map::MapSvg(Scene(w, name, {})).size());
}

// Every pixel of each picture given a colour from the scale: the floor.
void BM_PlainFill(benchmark::State& state)
{
    const SWorkload& w = Work();
    for (auto _ : state)
        for (int e = 0; e < w.elements; ++e) {
            QImage image(w.width, w.height, QImage::Format_RGB32);
            for (int y = 0; y < w.height; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < w.width; ++x) {
                    const Map::SRgb c = Map::Viridis(static_cast<double>(x) / w.width);
                    line[x] = qRgb(c.r, c.g, c.b);
                }
            }
            benchmark::DoNotOptimize(image.constBits());
        }
}

BENCHMARK(BM_MapScenes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (seconds) for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
                cpuSeconds[r.benchmark_name()] = r.cpu_accumulated_time / static_cast<double>(r.iterations);
            }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SWorkload& w = Work();
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w.width, &w.height) != 2) {
        std::fprintf(stderr, "usage: bench_map [WIDTHxHEIGHT [ELEMENTS [POINTS]]]\n");
        return 1;
    }
    if (argc > 2) w.elements = std::max(1, std::atoi(argv[2]));
    if (argc > 3) w.points = std::max(3, std::atoi(argv[3]));
    Build(w);
    std::printf("survey maps: %d elements x %d points, %dx%d pixels\n", w.elements, w.points, w.width, w.height);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& s = reporter.seconds;
    const auto ratio = [&s](const char* name, const std::string& a, double b) {
        if (s.count(a) && b > 0.0) std::printf("%s: %.2fx\n", name, s.at(a) / b);
    };
    if (s.count("BM_PlainFill")) {
        ratio("map_png / plain_fill", "BM_MapPng", s.at("BM_PlainFill"));
        ratio("map_scenes / plain_fill", "BM_MapScenes", s.at("BM_PlainFill"));
        ratio("map_svg / plain_fill", "BM_MapSvg", s.at("BM_PlainFill"));
    }
    // Against the goal of one second for all elements.
    ratio("map_png / 1 s", "BM_MapPng", 1.0);
    ratio("map_svg / 1 s", "BM_MapSvg", 1.0);
    // The processor's time too: on a shared machine the clock also counts the others' work.
    if (reporter.cpuSeconds.count("BM_MapPng"))
        std::printf("map_png cpu / 1 s: %.2fx\n", reporter.cpuSeconds.at("BM_MapPng"));
    return 0;
}
