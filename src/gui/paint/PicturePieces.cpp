#include "gui/paint/PicturePieces.h"

#include <algorithm>
#include <optional>

namespace {

bool Is32Bit(QImage::Format f)
{
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32 || f == QImage::Format_RGB32;
}

/// The colour of the tile when all its pixels share it.
std::optional<QRgb> PlainColour(const QImage& picture, const QRect& r)
{
    const QRgb first = reinterpret_cast<const QRgb*>(picture.constScanLine(r.top()))[r.left()];
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // Gathered over the whole line without an early way out, which the
        // compiler turns into vector code: most tiles are plain and are read whole.
        QRgb differs = 0;
        for (int x = r.left(); x <= r.right(); ++x) differs |= line[x] ^ first;
        if (differs != 0) return std::nullopt;
    }
    return first;
}

bool SameKind(const SPicturePiece& a, const SPicturePiece& b)
{
    return a.plain == b.plain && (!a.plain || a.colour == b.colour);
}

/// A plain run of a tile or two between details is copied with them: one
/// wide copy costs less than three short pieces.
std::vector<SPicturePiece> JoinShortPlain(std::vector<SPicturePiece> runs, int tileWidth)
{
    std::vector<SPicturePiece> joined;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SPicturePiece run = runs[k];
        const bool between = k > 0 && k + 1 < runs.size() && !runs[k - 1].plain && !runs[k + 1].plain;
        if (run.plain && between && run.rect.width() <= 2 * tileWidth) run.plain = false;
        if (!joined.empty() && !joined.back().plain && !run.plain)
            joined.back().rect.setRight(run.rect.right());
        else
            joined.push_back(run);
    }
    return joined;
}

/// The runs of one tile row: neighbouring tiles of the same kind joined.
std::vector<SPicturePiece> TileRow(const QImage& picture, int top, int height, int tileWidth)
{
    std::vector<SPicturePiece> runs;
    for (int left = 0; left < picture.width(); left += tileWidth) {
        const QRect r(left, top, std::min(tileWidth, picture.width() - left), height);
        const std::optional<QRgb> colour = PlainColour(picture, r);
        const SPicturePiece piece{r, colour.has_value(), colour.value_or(0)};
        if (!runs.empty() && SameKind(runs.back(), piece))
            runs.back().rect.setRight(r.right());
        else
            runs.push_back(piece);
    }
    return JoinShortPlain(std::move(runs), tileWidth);
}

}  // namespace

std::vector<SPicturePiece> CutPicture(const QImage& picture, QSize tile)
{
    std::vector<SPicturePiece> pieces;
    if (picture.isNull() || !Is32Bit(picture.format()) || tile.isEmpty()) return pieces;
    std::vector<std::size_t> above;  // the pieces of the tile row before
    for (int top = 0; top < picture.height(); top += tile.height()) {
        const int height = std::min(tile.height(), picture.height() - top);
        std::vector<std::size_t> here;
        for (const SPicturePiece& run : TileRow(picture, top, height, tile.width())) {
            const auto joins = std::find_if(above.begin(), above.end(), [&](std::size_t k) {
                const SPicturePiece& p = pieces[k];
                return p.rect.left() == run.rect.left() && p.rect.right() == run.rect.right() && SameKind(p, run);
            });
            if (joins != above.end()) {
                pieces[*joins].rect.setBottom(run.rect.bottom());
                here.push_back(*joins);
            } else {
                here.push_back(pieces.size());
                pieces.push_back(run);
            }
        }
        above = std::move(here);
    }
    return pieces;
}
