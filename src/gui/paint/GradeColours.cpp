/*
 * Computes the tint of a graded velocity cell and the tool-tip text of an object's grade.
 */
#include "gui/paint/GradeColours.h"

#include <cmath>

#include "base/Text.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

int Mix(int base, int over)
{
    // Moves a channel kGradeTintShare of the way to the band's value: base 200 and band 100 give
    // lround(200 - 40) = 160.
    return static_cast<int>(std::lround(base + (over - base) * kGradeTintShare));
}

}  // namespace

QRgb GradeTint(QRgb base, const TGradeBand& band)
{
    return qRgb(Mix(qRed(base), band.red), Mix(qGreen(base), band.green), Mix(qBlue(base), band.blue));
}

QString GradeToolTip(const TGradingTable& table, const TObject& object)
{
    const std::u16string name = Grading::GradeName(table, object);
    if (name.empty()) return {};
    return ToQString(Text::Format(Strings::Load(StringId::gradeToolTip), {name}));
}
