/*
 * Builds the export's text pieces outside an object's block: a one-off object text, the separator
 * between objects, the raw samples line, the samples table and the index of the first-arrival
 * sample.
 */
#include "export/CsvText.h"

#include <algorithm>
#include <cmath>

#include "data/SonarkData.h"
#include "export/CsvObjectText.h"
#include "export/FixedText.h"

namespace CsvText {
namespace {

constexpr char16_t kField[] = u" \t";

}  // namespace

int FirstArrivalSample(const CSonarkData& list, int index)
{
    const TObject& o = list.At(index);
    // A rate of zero has no sample interval, so index 0 is returned.
    if (o.samplingRate == 0) return 0;
    const double dt = 1000.0 / o.samplingRate;
    const double preTrigger = std::abs(o.calibrationOffset / 100.0);
    // Rate 250 kHz gives a 4.0 µs interval; offset −500 gives 5.0 µs before time zero; time 3000
    // gives 30.0 µs; (30.0 + 5.0) / 4.0 = 8.75, truncated to 8.
    return static_cast<int>((o.measuredTime1 / 100.0 + preTrigger) / dt);
}

void AppendObject(std::u16string& out, const CSonarkData& list, int index, bool extended, bool multiHeader,
                  bool curveData, bool first, const TGradingTable* grading)
{
    CTextBuffer text;
    // A fresh CCsvObjectText per call rebuilds the headings and code texts each time.
    CCsvObjectText(list, extended, multiHeader, curveData, grading).Append(text, index, first);
    out += text.View();
}

const std::u16string& Separator()
{
    // Built once, at the first call, and shared by every later call.
    static const std::u16string separator = [] {
        std::u16string s = u"\r\n\r\n\r\n";
        for (int k = 0; k < 3; ++k) s += std::u16string(143, u'-') + u"\r\n";
        return s + u"\r\n\r\n";
    }();
    return separator;
}

std::u16string RawSamplesLine(const CSonarkData& list, int index)
{
    std::u16string line;
    // Samples are written as their unsigned integer values, unscaled, each followed by a tab.
    for (std::uint16_t s : list.At(index).waveform) {
        FixedText::AppendInt(line, s);
        line += u'\t';
    }
    return line + u"\r\n";
}

std::u16string SamplesTable(const CSonarkData& list, const std::vector<int>& indexes)
{
    // Each cell " %s %d" of the field end and the number; "  \t " past a waveform's end.
    const auto cell = [](std::u16string& out, std::int64_t value) {
        out += u' ';
        out += kField;
        out += u' ';
        FixedText::AppendInt(out, value);
    };
    std::u16string out = u"Object ID: ";
    std::size_t longest = 0;
    // The row count is the longest waveform; with no objects only the ID line and the rule are
    // written.
    for (int i : indexes) {
        cell(out, list.At(i).objectId);
        longest = std::max(longest, list.At(i).waveform.size());
    }
    out += u"\r\n----------------------\r\n";
    for (std::size_t j = 0; j < longest; ++j) {
        for (int i : indexes) {
            const auto& w = list.At(i).waveform;
            // Past the end of a shorter waveform the cell keeps its separators but has no number,
            // so the columns stay aligned.
            if (j < w.size()) cell(out, static_cast<int>(w[j]));
            else out += u"  \t ";
        }
        out += u"\r\n";
    }
    return out;
}

}  // namespace CsvText
