#pragma once
// The text of the CSV export: a header block, column headings and one data
// line per object, optionally followed by the waveform samples, tab-separated
// and ready to be written as UTF-16LE. Pure text building; no files.

#include <string>
#include <vector>

class CSonarkData;
struct TGradingTable;

namespace CsvText {

/// Appends the text of object `index`. The header block is written when
/// `multiHeader` is set or the object is the `first` of its file or clipboard
/// text. `extended` adds the Lab+ columns. Samples follow when `curveData`
/// is set and the object has any. With `grading` a "Grade" column follows
/// the last value: the object's band in that table (whatever its on/off
/// flag), empty without a grade; without it the text is as it always was.
/// An export of many objects uses one CCsvObjectText instead, which makes
/// what the objects share once.
void AppendObject(std::u16string& out, const CSonarkData& list, int index, bool extended, bool multiHeader,
                  bool curveData, bool first, const TGradingTable* grading = nullptr);

/// Blank lines and three rules of dashes between two objects.
const std::u16string& Separator();

/// Every sample of object `index` as "%d\t", then a line end (raw samples variant).
std::u16string RawSamplesLine(const CSonarkData& list, int index);

/// Objects side by side, one sample row per line (samples table variant).
std::u16string SamplesTable(const CSonarkData& list, const std::vector<int>& indexes);

/// Index of the sample at the object's measured first arrival, counting the
/// samples recorded before time zero.
int FirstArrivalSample(const CSonarkData& list, int index);

}  // namespace CsvText
