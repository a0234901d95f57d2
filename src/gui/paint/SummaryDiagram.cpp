/*
 * Keeps the diagram's state between drawings. Refresh builds the bars from the document's members
 * marked for the summary, while ShowQuantity and SetGrading change what is drawn and drop the kept
 * panel arrangement. The hit tests search the area sets that the last Draw filled. The bars and
 * statistics follow Quantity, which prefers a quantity set by ShowQuantity over the summary's own.
 */
#include "gui/paint/SummaryDiagram.h"

#include <algorithm>

#include "data/SonarkDoc.h"
#include "gui/paint/QtText.h"

CSummaryDiagram::CSummaryDiagram(const CSonarkDoc& doc) : doc_(doc)
{
    Refresh();
}

CSummaryDiagram::SFonts CSummaryDiagram::Fonts() const
{
    const QFont& font = style_.font;
    SFonts f{font, font, font, font, font};
    f.underlined.setUnderline(true);
    f.bold.setWeight(QFont::ExtraBold);
    f.boldUnderlined = f.bold;
    f.boldUnderlined.setUnderline(true);
    f.large = f.bold;
    f.large.setPointSizeF(f.bold.pointSizeF() * 1.8);
    return f;
}

void CSummaryDiagram::Refresh()
{
    const CSummaryData& s = doc_.Summary();
    const CSonarkData& list = doc_.Objects();
    const int quantity = Quantity();
    bars_.clear();
    for (int k = 0; k < list.GetCount(); ++k) {
        const TObject& o = list.At(k);
        if (!o.inSummary) continue;
        bars_.push_back({static_cast<std::uint16_t>(o.objectId), ToQString(o.name), s.Value(list, k, quantity), k});
    }
    // The bars are sorted before they are cut to kMaxBars, so the kept ones come first in the
    // chosen order; a negative order counts as 0.
    SortBars(bars_, std::max(s.GetOrder(), 0));
    if (static_cast<int>(bars_.size()) > kMaxBars) bars_.resize(kMaxBars);
    unit_ = ToQString(s.UnitText(quantity));
    format_ = CSummaryData::NumberFormat(quantity);
    // This tells the next Draw to drop its kept arrangement, since a changed value can change the
    // values panel's width.
    valuesRead_ = true;
}

bool CSummaryDiagram::SetGrading(const TGradingTable& grading)
{
    if (grading == grading_) return false;
    grading_ = grading;
    cachedStack_.reset();  // the panels beside the values changed width
    return true;
}

void CSummaryDiagram::ShowQuantity(std::optional<int> quantity)
{
    shownQuantity_ = quantity;
    cachedStack_.reset();  // the statistics panel follows the quantity shown
    Refresh();
}

int CSummaryDiagram::Quantity() const
{
    return shownQuantity_.value_or(doc_.Summary().GetQuantity());
}

std::optional<QRect> CSummaryDiagram::AreaRect(int id, int position) const
{
    // Bars are registered under suBar plus their position, so a bar's rectangle is looked up by
    // that id.
    if (id == suBar) return barAreas_.RectOf(suBar + position);
    for (const CSensitiveArea* areas : {&labels_, &commentAreas_})
        if (auto rect = areas->RectOf(id)) return rect;
    return std::nullopt;
}

std::optional<CSensitiveArea::SHit> CSummaryDiagram::HitTest(QPoint point) const
{
    // The labels are searched first, then the comment, then the bars; the first set with a hit
    // answers.
    for (const CSensitiveArea* areas : {&labels_, &commentAreas_, &barAreas_})
        if (auto hit = areas->HitTest(point)) return hit;
    return std::nullopt;
}
