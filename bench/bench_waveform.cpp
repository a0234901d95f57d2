// bench_waveform: the picture and plotting parts of the waveform view, on
// Qt's offscreen platform.
//
// 1. PNG: a 1920 x 20 000 picture of plot frames with waveforms (what a
//    graphic export of many expanded rows looks like) is written as a PNG
//    file through the picture encoder layer, and the same pixels are
//    encoded by libpng called directly, at the same zlib level, strategy
//    and row filter, into a file as well: "png / libpng: N.NNx" (goal: at
//    most 1.0x), with both sizes. Our file is decoded by ImageMagick and
//    compared with the picture, so a fast but wrong encoder does not pass
//    unnoticed. ImageMagick's convert of the raw pixels is shown for
//    reference only: it is a whole process (start-up, parsing the raw file)
//    at its own compression settings. A table of other libpng settings
//    (zlib level, strategy, row filters) shows why the encoder's were chosen.
// 2. Plotting: 10 000 samples mapped through CGraphGrid's mapping and drawn
//    as an anti-aliased polyline, beside drawing the same points, computed
//    beforehand, with a bare QPainter::drawPolyline on the same image:
//    "plot mapping + drawPolyline / drawPolyline: N.NNx".
// 3. Waveform cell: the paint of an expanded waveform cell (CGridCellSeries
//    with its plot frame, curve, markers and panels) of an object of 10 000
//    samples, at 100 % and zoomed in, beside drawing the samples with a bare
//    drawPolyline (anti-aliased, the cell's pen) on the same image, for each
//    zoom (goal: at most 1.5x):
//    "waveform paint / drawPolyline: N.NNx" against the samples in the
//    visible window, and "... of all samples: N.NNx" against all 10 000
//    at the cell's scale, left to the painter's clip.
//    The repeated paint reuses the cell's kept picture and draws the markers
//    on it; a paint that draws the picture anew (after a scroll, a zoom, a
//    moved marker) is shown beside it. Also shown: the copy of a picture of
//    the cell's size, and the fill of the cell with one colour, the least
//    any paint of the whole cell costs (a paint writes every pixel of it).
//
// Every ratio with a goal is followed by its verdict ("met" or "MISSED").
//
// Usage: bench_waveform [runs] [png|plot|cell|all] [height]   (default 3
// runs, all parts, a picture 20 000 pixels tall; a part's name runs that
// part only, for profiling; a smaller height makes a quick run). Files go to a fresh folder in
// the temporary folder, removed at the end. ImageMagick's system policy
// refuses pictures taller than 16384 pixels; the run hands convert a
// policy of its own (MAGICK_CONFIGURE_PATH) that allows this one.

#include <png.h>

#include "data/SonarkDoc.h"
#include "gui/paint/GraphGrid.h"
#include "gui/paint/VectorState.h"
#include "gui/paint/QtPicture.h"
#include "gui/waveform/GridCellSeries.h"
#include "pictures/PictureSink.h"
#include "pictures/PngWriter.h"
#include "support/ImageTools.h"
#include "support/RecordBuilder.h"
#include "support/ScriptedUi.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1920;
int kHeight = 20000;  // the picture's height: the size argument
constexpr int kRowHeight = 250;
constexpr int kSamples = 10000;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double BestOf(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

// A received pulse: quiet, then a damped oscillation, with a little noise.
std::vector<double> Waveform(int samples, int seed)
{
    std::vector<double> w(static_cast<std::size_t>(samples));
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 1;
    for (int i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        const double noise = static_cast<double>(x >> 24) / 255.0 - 0.5;
        const double t = static_cast<double>(i) / samples;
        const double pulse = t < 0.15 ? 0 : 80 * std::exp(-(t - 0.15) * 6) * std::sin((t - 0.15) * 260 + seed);
        w[static_cast<std::size_t>(i)] = pulse + 2 * noise;
    }
    return w;
}

TPlotSettings WaveformFrame(const SPlotRect& rect)
{
    TPlotSettings s;
    s.rect = rect;
    s.xMin = -12.8;
    s.xMax = 500;
    s.yMin = -100;
    s.yMax = 100;
    s.xTitle = u"Time/[µs]";
    s.yTitle = u"Amplitude/[%]";
    s.topFlags = s.rightFlags = 0;
    s.bottomFlags = 0xA7;
    s.leftFlags = 0x1A7;
    s.hZeroFlags = 0x7;
    s.vZeroFlags = 0;
    s.hGrid = s.vGrid = 0;
    return s;
}

QPolygonF MappedPoints(const CGraphGrid& frame, const std::vector<double>& wave, double xMin, double xMax)
{
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(wave.size()));
    const double dx = (xMax - xMin) / static_cast<double>(wave.size() - 1);
    for (std::size_t i = 0; i < wave.size(); ++i)
        points.append(QPointF(frame.XToPixelF(xMin + dx * static_cast<double>(i)), frame.YToPixelF(wave[i])));
    return points;
}

// Rows of a graphic export: a header band, then a plot frame with a waveform.
QImage ExportPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    for (int row = 0, top = 0; top < kHeight; ++row, top += kRowHeight) {
        painter.fillRect(QRect(0, top, kWidth, 22), QColor(242, 245, 253));
        painter.setPen(QColor(34, 36, 76));
        painter.drawText(QRect(8, top, 600, 22), Qt::AlignVCenter, QStringLiteral("Object %1   Direct   4123.5 m/s").arg(row + 1));
        painter.drawLine(0, top + kRowHeight - 1, kWidth - 1, top + kRowHeight - 1);
        painter.setPen(QPen(Qt::black, 1));
        TPlotSettings s = WaveformFrame({10, top + 26, kWidth * 2 / 3, top + kRowHeight - 6});
        CGraphGrid::AutoScale(s, painter, false, false);
        CGraphGrid frame;
        frame.SetSettings(s, painter);
        frame.Draw(painter);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 111, 127), 1));
        painter.drawPolyline(MappedPoints(frame, Waveform(1500, row), 0, s.xMax));
        painter.restore();
    }
    return image;
}

bool WriteRaw(const QImage& image, const fs::path& path)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < rgb.height(); ++y)
        out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::streamsize>(rgb.width()) * 3);
    return static_cast<bool>(out);
}

bool SamePixels(const QImage& image, const testsupport::SDecodedPicture& decoded)
{
    if (decoded.width != image.width() || decoded.height != image.height() || decoded.rgb.empty()) return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = decoded.At(x, y);
            if (p[0] != qRed(line[x]) || p[1] != qGreen(line[x]) || p[2] != qBlue(line[x])) return false;
        }
    }
    return true;
}

// The same pixels through libpng alone, at the encoder's settings, into a
// file: what the encoder layer should cost no more than.
bool LibpngFile(const QImage& image, const fs::path& path, const Pictures::SPngOptions& options)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_compression_level(png, options.level);
        png_set_compression_strategy(png, options.strategy);
        png_set_filter(png, 0, options.filters);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_set_filler(png, 0, PNG_FILLER_AFTER);  // the picture's fourth byte is dropped
        png_set_bgr(png);
        for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}

void Verdict(const char* what, double ratio, double goal)
{
    std::printf("%s: %.2fx (goal <= %.2fx): %s\n", what, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

long long FileSize(const fs::path& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

int PngPart(const fs::path& folder, int runs)
{
    std::printf("Rendering a %d x %d picture of plot frames ...\n", kWidth, kHeight);
    const QImage image = ExportPicture();
    const fs::path raw = folder / "picture.rgb";
    const fs::path ours = folder / "ours.png";
    const fs::path theirs = folder / "imagemagick.png";
    const fs::path direct = folder / "libpng.png";
    if (!WriteRaw(image, raw)) {
        std::printf("cannot write %s\n", raw.c_str());
        return 1;
    }
    testsupport::WriteLoosePolicy(folder.string());
    const auto env = testsupport::LoosePolicyEnv(folder.string());

    bool ok = true;
    const double ourTime = BestOf(runs, [&] {
        ok = ok && WriteImageFile(image, QString::fromStdString(ours.string()), Pictures::NPictureFormat::png).Ok();
    });
    bool plain = true;
    const double libpngTime =
        BestOf(runs, [&] { plain = LibpngFile(image, direct, Pictures::SPngOptions{}) && plain; });
    bool converted = true;
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const double theirTime = BestOf(runs, [&] {
        const auto run = testsupport::RunTool(
            {"/usr/bin/convert", "-size", size, "-depth", "8", "rgb:" + raw.string(), theirs.string()}, env);
        converted = converted && run.exitCode == 0;
    });
    if (!ok || !converted || !plain) {
        std::printf("encoding failed: ours %s, libpng %s, ImageMagick %s\n", ok ? "ok" : "failed",
                    plain ? "ok" : "failed", converted ? "ok" : "failed");
        return 1;
    }
    const bool valid = testsupport::Identify(ours.string(), "%m %w %h", env) == "PNG " + std::to_string(kWidth) + " " +
                                                                                std::to_string(kHeight);
    const bool same = valid && SamePixels(image, testsupport::DecodePicture(ours.string(), env));

    // Other libpng settings, into memory, for comparison.
    std::printf("\nlibpng settings (into memory, best of %d):\n", runs);
    std::printf("  %-34s %8s %10s\n", "level / strategy / filters", "seconds", "bytes");
    const Pictures::SPictureView view{image.constBits(), image.width(), image.height(),
                                      static_cast<std::ptrdiff_t>(image.bytesPerLine()),
                                      Pictures::NPixelLayout::bgrx32};
    struct SSetting {
        const char* name;
        Pictures::SPngOptions options;
    };
    const SSetting settings[] = {
        {"6 / default / all (libpng's own)", {6, 0, 0xF8}},
        {"6 / default / sub", {6, 0, 0x10}},
        {"3 / default / sub", {3, 0, 0x10}},
        {"1 / default / sub", {1, 0, 0x10}},
        {"1 / filtered / up", {1, 1, 0x20}},
        {"1 / RLE / none", {1, 3, 0x08}},
        {"1 / RLE / up", {1, 3, 0x20}},
        {"1 / RLE / sub", {1, 3, 0x10}},
        {"1 / default / all", {1, 0, 0xF8}},
        {"3 / default / all", {3, 0, 0xF8}},
        {"4 / default / sub", {4, 0, 0x10}},
        {"6 / default / sub+up", {6, 0, 0x30}},
        {"6 / default / up (ours)", Pictures::SPngOptions{}},
    };
    for (const SSetting& s : settings) {
        std::vector<std::uint8_t> bytes;
        const double t = BestOf(runs, [&] {
            bytes.clear();
            Pictures::CMemorySink sink(bytes);
            Pictures::WritePng(view, sink, s.options);
        });
        std::printf("  %-34s %8.3f %10zu\n", s.name, t, bytes.size());
    }

    std::printf("\nPNG of %d x %d: ours %.3f s (%lld bytes, %s), libpng alone at the same settings %.3f s "
                "(%lld bytes)\n",
                kWidth, kHeight, ourTime, FileSize(ours),
                same ? "decodes to the same pixels" : "DOES NOT DECODE CORRECTLY", libpngTime, FileSize(direct));
    std::printf("for reference, ImageMagick's convert as a process at its own settings: %.3f s (%lld bytes)\n",
                theirTime, FileSize(theirs));
    Verdict("png / libpng", ourTime / libpngTime, 1.0);
    return same ? 0 : 1;
}

int PlotPart(int runs)
{
    constexpr int kRepeats = 40;
    QImage image(1280, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));
    TPlotSettings s = WaveformFrame({0, 0, image.width(), image.height()});
    CGraphGrid::AutoScale(s, painter, false, false);
    CGraphGrid frame;
    frame.SetSettings(s, painter);
    const std::vector<double> wave = Waveform(kSamples, 7);
    const QPolygonF prepared = MappedPoints(frame, wave, 0, s.xMax);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 111, 127), 1));

    const double mapped = BestOf(runs, [&] {
        for (int i = 0; i < kRepeats; ++i) painter.drawPolyline(MappedPoints(frame, wave, 0, s.xMax));
    });
    const double bare = BestOf(runs, [&] {
        for (int i = 0; i < kRepeats; ++i) painter.drawPolyline(prepared);
    });
    std::printf("\n%d samples, anti-aliased on %d x %d: through the plot mapping %.3f ms, bare drawPolyline %.3f ms\n",
                kSamples, image.width(), image.height(), mapped * 1000 / kRepeats, bare * 1000 / kRepeats);
    std::printf("plot mapping + drawPolyline / drawPolyline: %.2fx\n", mapped / bare);
    return 0;
}

// One object of 10 000 samples at 2 MHz (5 ms), its first arrival at 1 ms.
TSonarkObject LongRecord()
{
    std::vector<std::uint16_t> w(static_cast<std::size_t>(kSamples));
    const std::vector<double> wave = Waveform(kSamples, 3);
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::uint16_t>(std::lround(2048 + wave[i] * 20));
    return testsupport::RecordBuilder().Id(1).Type(4).Time1(120000).SampleCount(kSamples).SamplingRate(2000).Wave(w).Build();
}

int CellPart(int runs)
{
    constexpr int kRepeats = 20;
    const fs::path folder = fs::temp_directory_path() / "bench_waveform_curves";
    testsupport::ScriptedUi ui;
    CSonarkDoc doc(folder, ui);
    bool refresh = false;
    if (!doc.AddObjects(std::vector<TSonarkObject>{LongRecord()}, amReplace, false, false, refresh)) {
        std::printf("cannot add the object\n");
        return 1;
    }
    CGridCellSeries cell(doc, SSeriesHooks{});
    cell.Bind(&doc, 0);
    QImage image(1500, 340, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    SCellPaint paint;
    paint.rect = image.rect();
    paint.back = Qt::white;
    paint.fore = Qt::black;
    int result = 0;
    for (const int zoom : {0, 3}) {
        cell.SetZoom(zoom, 0);
        cell.Draw(painter, paint);  // the window settles at the first paint of a zoom
        const double cellTime = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) cell.Draw(painter, paint);
        });
        // Each paint on another background: the kept picture is drawn anew
        // every time, as after a scroll, a zoom or a moved marker.
        SCellPaint other = paint;
        other.back = QColor(254, 254, 254);
        const double anewTime = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) cell.Draw(painter, i % 2 ? paint : other);
        });
        // The samples as the cell maps them, drawn bare: all of them, and
        // those in the visible window alone.
        const SSeriesMapping& m = cell.Mapping();
        const TObject& o = doc.Objects().At(0);
        QPolygonF all;
        const double dt = 1000.0 / o.samplingRate;
        for (int i = 0; i < kSamples; ++i)
            all.append(QPointF(m.X(i * dt), m.Y((o.waveform[static_cast<std::size_t>(i)] - 2048) * 100.0 / 2048)));
        const int first = static_cast<int>(m.start / dt);
        const int last = std::min(static_cast<int>(m.end / dt), kSamples - 1);
        const QPolygonF points = all.mid(first, last - first + 1);
        painter.save();
        painter.setClipRect(QRectF(m.left, m.top, m.right - m.left + 1, m.bottom - m.top + 1));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::blue, 1));
        // Each bare drawPolyline starts with the vector registers' upper
        // halves cleared, as the cell's own does: the painter's fills leave
        // them in use, and its stroker then runs slower.
        const double bareAll = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) {
                ClearUpperVectorState();
                painter.drawPolyline(all);
            }
        });
        const double bare = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) {
                ClearUpperVectorState();
                painter.drawPolyline(points);
            }
        });
        painter.restore();
        // What a paint cannot go below: one copy of a picture of the cell's size.
        QImage picture(image.size(), image.format());
        picture.fill(Qt::white);
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const double copy = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) painter.drawImage(QPoint(0, 0), picture);
        });
        const double fill = BestOf(runs, [&] {
            for (int i = 0; i < kRepeats; ++i) painter.fillRect(image.rect(), Qt::white);
        });
        painter.restore();
        std::printf("\nwaveform cell at zoom %s, %lld samples in view: paint %.3f ms, bare drawPolyline %.3f ms\n",
                    zoom == 0 ? "100%" : "max", static_cast<long long>(points.size()), cellTime * 1000 / kRepeats,
                    bare * 1000 / kRepeats);
        std::printf("copy of a %d x %d picture alone: %.3f ms (%.2fx the bare drawPolyline)\n", image.width(),
                    image.height(), copy * 1000 / kRepeats, copy / bare);
        std::printf("fill of the cell with one colour alone: %.3f ms (%.2fx the bare drawPolyline)\n",
                    fill * 1000 / kRepeats, fill / bare);
        std::printf("all %d samples drawn bare at the cell's scale (the painter clips): %.3f ms\n", kSamples,
                    bareAll * 1000 / kRepeats);
        std::printf("paint drawing its kept picture anew each time: %.3f ms (%.2fx the bare drawPolyline)\n",
                    anewTime * 1000 / kRepeats, anewTime / bare);
        const std::string zoomName = zoom == 0 ? "100%" : "max";
        Verdict(("waveform paint at zoom " + zoomName + " / drawPolyline").c_str(), cellTime / bare, 1.5);
        Verdict(("waveform redraw at zoom " + zoomName + " / drawPolyline").c_str(), anewTime / bare, 1.5);
        std::printf("waveform paint / drawPolyline of all samples: %.2fx\n", cellTime / bareAll);
        if (image.isNull()) result = 1;
    }
    fs::remove_all(folder);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string only = argc > 2 ? argv[2] : "";
    if (argc > 3) kHeight = std::clamp(std::atoi(argv[3]), kRowHeight, 60000);
    const auto wanted = [&only](const char* part) { return only.empty() || only == "all" || only == part; };

    std::string pattern = (fs::temp_directory_path() / "bench_waveform-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    int result = 0;
    if (wanted("png")) result |= PngPart(folder, runs);
    if (wanted("plot")) result |= PlotPart(runs);
    if (wanted("cell")) result |= CellPart(runs);
    fs::remove_all(folder);
    return result;
}
