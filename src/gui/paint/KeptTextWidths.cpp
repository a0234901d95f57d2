#include "gui/paint/KeptTextWidths.h"

#include <QHash>
#include <QPaintDevice>
#include <memory>
#include <vector>

// The font by its key: a QFont kept in a thread's storage would outlive the
// application's font machinery at exit.
struct CKeptTextWidths::SStore {
    QString font;
    int dpiX = 0;
    int dpiY = 0;
    QHash<QString, int> widths;
};

namespace {

constexpr qsizetype kMostWidths = 4096;  // per font: far more than a figure's labels
// Past this many fonts a new one is measured without being kept, so that
// no kept store ever goes while a measurer refers to it.
constexpr std::size_t kMostFonts = 64;

thread_local std::vector<std::unique_ptr<CKeptTextWidths::SStore>> tStores;

}  // namespace

CKeptTextWidths::CKeptTextWidths(const QFont& font, const QPaintDevice* device)
    : metrics_(device ? QFontMetrics(font, device) : QFontMetrics(font))
{
    // A device's resolution changes the widths; the screen's is the one
    // QFontMetrics(font) uses.
    const int dpiX = device ? device->logicalDpiX() : -1;
    const int dpiY = device ? device->logicalDpiY() : -1;
    const QString key = font.key();
    for (const auto& s : tStores)
        if (s->dpiX == dpiX && s->dpiY == dpiY && s->font == key) {
            store_ = s.get();
            return;
        }
    if (tStores.size() >= kMostFonts) return;
    tStores.push_back(std::make_unique<SStore>(SStore{key, dpiX, dpiY, {}}));
    store_ = tStores.back().get();
}

int CKeptTextWidths::Width(const QString& text) const
{
    if (store_ == nullptr) return metrics_.horizontalAdvance(text);
    if (const auto kept = store_->widths.constFind(text); kept != store_->widths.constEnd()) return *kept;
    if (store_->widths.size() >= kMostWidths) store_->widths.clear();
    const int width = metrics_.horizontalAdvance(text);
    store_->widths.insert(text, width);
    return width;
}
