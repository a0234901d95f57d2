#include "export/CsvExport.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "export/CsvText.h"
#include "resources/StringTable.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/OpenStream.h"

using namespace StreamIO;

namespace {

// A file created for the export, exclusive while it is written.
class CTextFile {
public:
    explicit CTextFile(const std::u16string& path)
    {
        try {
            stream_ = OpenStream(path, ioWrite | ioCreateAlways);
        } catch (const CFileException&) {
            stream_.reset();
        }
        if (stream_) Write(u"\uFEFF");
    }
    bool IsOpen() const { return stream_ != nullptr; }
    bool Write(std::u16string_view text)
    {
        if (!stream_ || failed_) return false;
        // UTF-16LE whatever the machine's byte order.
        std::string bytes(text.size() * 2, '\0');
        if constexpr (std::endian::native == std::endian::little) {
            if (!text.empty()) std::memcpy(bytes.data(), text.data(), bytes.size());
        } else {
            for (std::size_t i = 0; i < text.size(); ++i) {
                bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
                bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
            }
        }
        try {
            failed_ = stream_->Write(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size());
        } catch (const CFileException&) {
            failed_ = true;
        }
        return !failed_;
    }
    bool Close()
    {
        if (!stream_) return false;
        try {
            stream_->Close();
        } catch (const CFileException&) {
            failed_ = true;
        }
        stream_.reset();
        return !failed_;
    }

private:
    std::unique_ptr<CIoStream> stream_;
    bool failed_ = false;
};

std::u16string FailureText(const std::u16string& path)
{
    return Strings::Load(20) + u" " + path + u"!";
}

std::u16string CreatingText(const std::u16string& path)
{
    return Text::Format(Strings::Load(1290), {path});
}

// The table of the grade column, or null when the job has none.
const TGradingTable* GradingOf(const SCsvExport& job)
{
    return job.gradeColumn ? &job.grading : nullptr;
}

// The part of a one-file export that object k (from 0 in the job) adds.
std::u16string OneFilePart(const CSonarkData& list, const SCsvExport& job, int k)
{
    const int index = job.indexes[static_cast<std::size_t>(k)];
    if (job.variant == NCsvVariant::RawSamples) return CsvText::RawSamplesLine(list, index);
    std::u16string text;
    if (k > 0 && job.multiHeader) text = CsvText::Separator();
    CsvText::AppendObject(text, list, index, job.extended, job.multiHeader, job.curveData, k == 0, GradingOf(job));
    return text;
}

bool ExportOneFile(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    CTextFile file(job.path);
    if (!file.IsOpen()) {
        ui.FileFailed(FailureText(job.path));
        return false;
    }
    const int n = static_cast<int>(job.indexes.size());
    if (job.variant == NCsvVariant::SamplesTable) {
        ui.Progress(CreatingText(job.path), 0);
        file.Write(CsvText::SamplesTable(list, job.indexes));
    } else {
        for (int k = 0; k < n; ++k) {
            ui.Progress(CreatingText(job.path), 950 * k / std::max(n, 1));
            file.Write(OneFilePart(list, job, k));
        }
    }
    if (!file.Close()) {
        ui.FileFailed(FailureText(job.path));
        return false;
    }
    return true;
}

bool ExportSeparateFiles(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    const int n = static_cast<int>(job.indexes.size());
    for (int k = 1; k <= n;) {
        const std::u16string path = SeparateFilePath(job.path, k);
        ui.Progress(CreatingText(path), 990 * (k - 1) / n);
        const std::u16string text = SeparateFileText(list, job, k);
        CTextFile file(path);
        const bool ok = file.IsOpen() && file.Write(text) && file.Close();
        if (!ok) {
            const int answer = ui.AskFileFailed(FailureText(path));
            if (answer == ffAbort) return false;
            if (answer == ffRetry) continue;
        }
        ++k;
    }
    return true;
}

std::u16string ClipboardText(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    std::u16string text;
    const int n = static_cast<int>(job.indexes.size());
    for (int k = 0; k < n; ++k) {
        ui.Progress(Strings::Load(1281), 400 + 600 * k / std::max(n, 1));
        if (k > 0) text += CsvText::Separator();
        CsvText::AppendObject(text, list, job.indexes[static_cast<std::size_t>(k)], job.extended, job.multiHeader,
                              job.curveData, k == 0, GradingOf(job));
    }
    std::replace(text.begin(), text.end(), u';', u'\t');
    return text;
}

}  // namespace

std::u16string SeparateFilePath(const std::u16string& path, int k)
{
    const std::size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    return Text::Format(u"%s%d%s", {path.substr(0, cut), k, path.substr(cut)});
}

std::u16string OneFileText(const CSonarkData& list, const SCsvExport& job)
{
    if (job.variant == NCsvVariant::SamplesTable) return CsvText::SamplesTable(list, job.indexes);
    std::u16string text;
    for (int k = 0; k < static_cast<int>(job.indexes.size()); ++k) text += OneFilePart(list, job, k);
    return text;
}

std::u16string SeparateFileText(const CSonarkData& list, const SCsvExport& job, int k)
{
    const int index = job.indexes[static_cast<std::size_t>(k - 1)];
    std::u16string text;
    if (job.variant == NCsvVariant::RawSamples) text = CsvText::RawSamplesLine(list, index);
    else CsvText::AppendObject(text, list, index, job.extended, true, true, true, GradingOf(job));
    return text;
}

bool RunCsvExport(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui, std::u16string* clipboardText)
{
    ui.Progress(Strings::Load(1281), 0);
    bool ok = true;
    switch (job.target) {
    case NCsvTarget::OneFile: ok = ExportOneFile(list, job, ui); break;
    case NCsvTarget::SeparateFiles: ok = ExportSeparateFiles(list, job, ui); break;
    case NCsvTarget::Clipboard:
        if (clipboardText) *clipboardText = ClipboardText(list, job, ui);
        break;
    }
    ui.Progress(Strings::Load(1281), 1000);
    return ok;
}
