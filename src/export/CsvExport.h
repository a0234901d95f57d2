#pragma once
// Runs the text export: one file, one file per object, or a text for the
// clipboard. Files are UTF-16LE with a byte order mark. The caller supplies
// the objects in grid order and a UI for progress and failures.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Grading.h"

class CSonarkData;

enum class NCsvTarget { OneFile, SeparateFiles, Clipboard };
enum class NCsvVariant { Normal, RawSamples, SamplesTable };

struct SCsvExport {
    NCsvTarget target = NCsvTarget::OneFile;
    NCsvVariant variant = NCsvVariant::Normal;
    bool multiHeader = true;
    bool curveData = true;
    bool extended = false;
    std::u16string path;       // file targets
    std::vector<int> indexes;  // objects to export, in grid order
    bool gradeColumn = false;  // a "Grade" column after the last value, by `grading`
    TGradingTable grading;
    /// For lists held without their samples (a project opened with its
    /// values alone): called before an object's text is made, with its list
    /// index, to give it its samples (false: they could not be read, and the
    /// export stops), and after it, to take them back. Not for SamplesTable.
    std::function<bool(int index)> takeSamples;
    std::function<void(int index)> releaseSamples;
};

/// The file targets gather this many bytes of text before each write.
inline constexpr std::size_t kCsvWriteBytes = std::size_t{1} << 20;

/// Answers of the separate-files failure question.
enum NFileFailure { ffAbort = 3, ffRetry = 4, ffIgnore = 5 };

class ICsvExportUi {
public:
    virtual ~ICsvExportUi() = default;
    /// Progress text and bar position (0-1000).
    virtual void Progress(const std::u16string& text, int permille) = 0;
    /// One file could not be created (a message with OK).
    virtual void FileFailed(const std::u16string& message) = 0;
    /// A file of the separate-files target could not be created: ffAbort, ffRetry or ffIgnore.
    virtual int AskFileFailed(const std::u16string& message) = 0;
};

/// Path of the k-th file (from 1) of the separate-files target.
std::u16string SeparateFilePath(const std::u16string& path, int k);

/// The text of the one-file target (without the byte order mark), for
/// front ends that write it elsewhere or in another encoding.
std::u16string OneFileText(const CSonarkData& list, const SCsvExport& job);
/// The same text handed to `write` in parts of about kCsvWriteBytes, so that
/// no more than a part is held; false when `write` or the job's samples
/// failed (the export stops there).
bool WriteOneFileText(const CSonarkData& list, const SCsvExport& job,
                      const std::function<bool(std::u16string_view part)>& write);
/// The text of the k-th file (from 1) of the separate-files target (without
/// the byte order mark); nullopt when its object's samples could not be read.
std::optional<std::u16string> SeparateFileText(const CSonarkData& list, const SCsvExport& job, int k);

/// Runs the export; returns false when it stopped on a failure. For the
/// clipboard target the text (";" turned into tabs) goes to `clipboardText`.
bool RunCsvExport(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui, std::u16string* clipboardText);
