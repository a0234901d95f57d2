// Build step: renders the waveform figure's SVG pictures into a C++ source
// of pixels for FigureIcons (at each picture's own size and twice it), as
// the desktop program renders them on the screen.
//
//   render-figure-icons OUT.cpp SVG_FOLDER NAME...
#include <QFile>
#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <string>

namespace {

// Renders the SVG stretched over the whole image, on a transparent background, in the
// premultiplied format that FigureIcons reads back.
QImage Render(const QString& path, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QSvgRenderer(path).render(&p);
    return image;
}

void WritePixels(std::string& out, const QImage& image, int number)
{
    // Each rendering gets its own array, kPixels followed by its number, and that number ties the
    // array to its entry in the table that main builds.
    out += "const std::uint32_t kPixels" + std::to_string(number) + "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        out += "\n   ";
        for (int x = 0; x < image.width(); ++x) {
            char value[16];
            // Each pixel becomes an unsigned hex literal, one source line per image row, which
            // matches the row-by-row order FigureIcons reads with a stride of width times four
            // bytes.
            std::snprintf(value, sizeof value, " 0x%08xu,", static_cast<unsigned>(row[x]));
            out += value;
        }
    }
    out += "\n};\n";
}

}  // namespace

int main(int argc, char** argv)
{
    // Needs an output file, a folder and at least one name. It exits with 2 on wrong use and with
    // 1 on a missing picture or a failed write.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.cpp SVG_FOLDER NAME...\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    std::string pixels;
    std::string table;
    int number = 0;
    for (int a = 3; a < argc; ++a) {
        const QString path = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1.svg").arg(QString::fromLocal8Bit(argv[a]));
        const QSize size = QSvgRenderer(path).defaultSize();
        // A missing file, or one without a default size, stops the whole run before anything is
        // written.
        if (!QFile::exists(path) || size.isEmpty()) {
            std::fprintf(stderr, "%s: no picture\n", qPrintable(path));
            return 1;
        }
        // Each name gets two entries in this order: its default size, then double it. For example,
        // a 16×12 first name yields kPixels0 at 16×12 and kPixels1 at 32×24.
        for (const int ratio : {1, 2}) {
            const QImage image = Render(path, size * ratio);
            WritePixels(pixels, image, number);
            table += "    {\"" + std::string(argv[a]) + "\", " + std::to_string(image.width()) + ", " +
                     std::to_string(image.height()) + ", kPixels" + std::to_string(number) + "},\n";
            ++number;
        }
    }
    const std::string text = "// Made by FigureIconsRender from the SVG pictures; not to be edited.\n"
                             "#include \"gui/paint/FigureIcons.h\"\n\nnamespace {\n\n" +
                             pixels + "\nconst SFigureIconPixels kIcons[] = {\n" + table +
                             "};\n\n}  // namespace\n\nstd::span<const SFigureIconPixels> FigureIconPixels()\n{\n"
                             "    return kIcons;\n}\n";
    // QSaveFile replaces OUT.cpp only on commit, so a failed write leaves the previous source in
    // place.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) !=
                                                  static_cast<qint64>(text.size())) {
        std::fprintf(stderr, "%s: not written\n", argv[1]);
        return 1;
    }
    return file.commit() ? 0 : 1;
}
