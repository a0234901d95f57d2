#pragma once
// CCsvObjectText: the text export's objects (header block, column headings,
// data line, samples) written into one CTextBuffer. The columns and their
// headings are the object fields' (data/ObjectFields). What every object of an
// export shares (the headings and rules, the texts of the setting codes) is
// made once, and numbers are written in place, so that a long export spends
// its time on its samples alone. The text is CsvText::AppendObject's.

#include <string>
#include <utility>
#include <vector>

#include "data/ObjectFields.h"
#include "export/TextBuffer.h"

class CSonarkData;
struct TGradingTable;
struct TObject;

class CCsvObjectText {
public:
    /// For objects of `list`. `extended` adds the Lab+ columns; `multiHeader`
    /// gives every object its header block (the samples then follow on lines
    /// of their own); `curveData` adds the samples of objects that have any;
    /// with `grading` a "Grade" column follows the last value. The list and
    /// the table must outlive this object. User-interface thread only.
    CCsvObjectText(const CSonarkData& list, bool extended, bool multiHeader, bool curveData,
                   const TGradingTable* grading);

    /// Appends the text of object `index`; `first` is the first object of its
    /// file or clipboard text, which has the header block in any case.
    void Append(CTextBuffer& out, int index, bool first);

private:
    // Texts that depend on one code alone, made at their first use. An
    // export meets a handful of codes, so a short list is the quickest.
    class CCodeTexts {
    public:
        template <class Make>
        const std::u16string& Get(int code, Make make)
        {
            for (const auto& [known, text] : texts_)
                if (known == code) return text;
            return texts_.emplace_back(code, make()).second;
        }
        void Clear() { texts_.clear(); }

    private:
        std::vector<std::pair<int, std::u16string>> texts_;
    };

    void AppendHeader(CTextBuffer& out, const TObject& o) const;
    void AppendDataLine(CTextBuffer& out, int index, const TObject& o);
    void AppendValue(CTextBuffer& out, NObjectField field, int index, const TObject& o);
    void AppendSamples(CTextBuffer& out, int index, const TObject& o) const;
    const std::u16string& MeasurementType(int index, const TObject& o);
    const std::u16string& GainCode(const TObject& o);
    const std::u16string& AmplitudeCode(const TObject& o);
    const std::u16string& ProbeFrequency(const TObject& o);

    const CSonarkData& list_;
    const bool multiHeader_;
    const bool curveData_;
    const TGradingTable* const grading_;
    const std::vector<NObjectField> columns_;  // the data line's fields, in order
    const std::u16string headings_;            // the column headings and the rule under them
    CCodeTexts types_;
    CCodeTexts gains_;
    CCodeTexts amplitudes_;
    CCodeTexts frequencies_;  // for the software version below
    std::u16string frequencyVersion_;
};
