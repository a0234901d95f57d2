#include "export/CsvExport.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include "base/Text.h"
#include "data/SonarkData.h"
#include "export/CsvObjectText.h"
#include "export/CsvText.h"
#include "export/TextBuffer.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

using namespace StreamIO;

namespace {

// A file of the export, written beside its target and renamed over it when
// every byte is out, so that a failure or a kill keeps the file that was
// there. Text goes out as UTF-16LE whatever the machine's byte order.
class CTextFile {
public:
    explicit CTextFile(const std::u16string& path)
    {
        try {
            file_ = std::make_unique<CAtomicFile>(path);
            stream_ = LookupStream(file_->GetHandle());
        } catch (const CFileException& e) {
            file_.reset();
            error_ = e.GetError();
        }
        if (stream_) Write(u"\uFEFF");
    }
    bool IsOpen() const { return stream_ != nullptr; }
    /// The stream layer's code of the first failure; errNone when none is known.
    int Error() const { return error_; }
    bool Write(std::u16string_view text)
    {
        if (!stream_ || failed_) return false;
        const char* bytes = reinterpret_cast<const char*>(text.data());
        if constexpr (std::endian::native != std::endian::little) {
            swapped_.resize(text.size() * 2);
            for (std::size_t i = 0; i < text.size(); ++i) {
                swapped_[2 * i] = static_cast<char>(text[i] & 0xFF);
                swapped_[2 * i + 1] = static_cast<char>(text[i] >> 8);
            }
            bytes = swapped_.data();
        }
        try {
            for (std::size_t at = 0, size = text.size() * 2; at < size && !failed_;) {
                const int count = static_cast<int>(std::min<std::size_t>(size - at, kMaxWrite));
                failed_ = stream_->Write(bytes + at, count) != count;
                at += static_cast<std::size_t>(count);
            }
        } catch (const CFileException& e) {
            failed_ = true;
            error_ = e.GetError();
        }
        return !failed_;
    }
    /// The text cannot be completed: Close leaves the target untouched.
    void Abandon() { failed_ = true; }
    /// Puts the file in place; false (and the target untouched) when any
    /// write failed.
    bool Close()
    {
        if (!stream_) return false;
        stream_ = nullptr;
        try {
            if (!failed_) file_->Commit();
        } catch (const CFileException& e) {
            failed_ = true;
            error_ = e.GetError();
        }
        file_.reset();  // removes the temporary unless committed
        return !failed_;
    }

private:
    static constexpr std::size_t kMaxWrite = std::size_t{1} << 30;  // a stream takes an int count
    std::unique_ptr<CAtomicFile> file_;
    CIoStream* stream_ = nullptr;  // the temporary's, owned by file_
    std::string swapped_;  // big-endian machines only
    bool failed_ = false;
    int error_ = errNone;
};

// The message of a file that could not be written, with the reason in the
// system's words where it is known.
std::u16string FailureText(const std::u16string& path, int error)
{
    std::u16string text = Strings::Load(StringId::failedToOpenFile) + u" " + path + u"!";
    if (error != errNone) text += u"\n" + Text::FromUtf8(ErrorDescription(error));
    return text;
}

std::u16string CreatingText(const std::u16string& path)
{
    return Text::Format(Strings::Load(StringId::creatingFile), {path});
}

// The table of the grade column, or null when the job has none.
const TGradingTable* GradingOf(const SCsvExport& job)
{
    return job.gradeColumn ? &job.grading : nullptr;
}

// An object's samples while its text is made, for lists held without them.
class CSamplesFor {
public:
    CSamplesFor(const SCsvExport& job, int index) : job_(job), index_(index)
    {
        taken_ = !job_.takeSamples || job_.takeSamples(index_);
    }
    ~CSamplesFor()
    {
        if (job_.releaseSamples) job_.releaseSamples(index_);
    }
    CSamplesFor(const CSamplesFor&) = delete;
    CSamplesFor& operator=(const CSamplesFor&) = delete;
    bool Taken() const { return taken_; }

private:
    const SCsvExport& job_;
    int index_;
    bool taken_ = false;
};

// The objects' text as the job asks for it.
CCsvObjectText OneFileObjects(const CSonarkData& list, const SCsvExport& job)
{
    return CCsvObjectText(list, job.extended, job.multiHeader, job.curveData, GradingOf(job));
}

// Appends the part of a one-file export that object k (from 0 in the job) adds.
void AppendOneFilePart(CTextBuffer& text, CCsvObjectText& objects, const CSonarkData& list, const SCsvExport& job,
                       int k)
{
    const int index = job.indexes[static_cast<std::size_t>(k)];
    if (job.variant == NCsvVariant::RawSamples) {
        text.Append(CsvText::RawSamplesLine(list, index));
        return;
    }
    if (k > 0 && job.multiHeader) text.Append(CsvText::Separator());
    objects.Append(text, index, k == 0);
}

// Appends the text of the k-th file (from 1) of the separate-files target;
// `objects` has every object's header block and samples.
void AppendSeparateFile(CTextBuffer& text, CCsvObjectText& objects, const CSonarkData& list, const SCsvExport& job,
                        int k)
{
    const int index = job.indexes[static_cast<std::size_t>(k - 1)];
    if (job.variant == NCsvVariant::RawSamples) text.Append(CsvText::RawSamplesLine(list, index));
    else objects.Append(text, index, true);
}

// Each file of the separate-files target has the header block and the samples.
CCsvObjectText SeparateFileObjects(const CSonarkData& list, const SCsvExport& job)
{
    return CCsvObjectText(list, job.extended, true, true, GradingOf(job));
}

// The one-file text in parts, each written whenever the buffer holds enough;
// `next` is told before each object.
bool WriteParts(const CSonarkData& list, const SCsvExport& job, const std::function<bool(std::u16string_view)>& write,
                const std::function<void()>& next)
{
    CTextBuffer text;
    CCsvObjectText objects = OneFileObjects(list, job);
    for (int k = 0; k < static_cast<int>(job.indexes.size()); ++k) {
        if (next) next();
        const CSamplesFor samples(job, job.indexes[static_cast<std::size_t>(k)]);
        if (!samples.Taken()) return false;
        AppendOneFilePart(text, objects, list, job, k);
        if (text.Size() * sizeof(char16_t) >= kCsvWriteBytes) {
            if (!write(text.View())) return false;
            text.Clear();
        }
    }
    return write(text.View());
}

bool ExportOneFile(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    CTextFile file(job.path);
    if (!file.IsOpen()) {
        ui.FileFailed(FailureText(job.path, file.Error()));
        return false;
    }
    const std::u16string creating = CreatingText(job.path);
    const int n = static_cast<int>(job.indexes.size());
    if (job.variant == NCsvVariant::SamplesTable) {
        ui.Progress(creating, 0);
        file.Write(CsvText::SamplesTable(list, job.indexes));
    } else {
        int k = 0;
        const bool written = WriteParts(list, job, [&](std::u16string_view part) { return file.Write(part); },
                                        [&] { ui.Progress(creating, 950 * k++ / std::max(n, 1)); });
        if (!written) file.Abandon();
    }
    if (!file.Close()) {
        ui.FileFailed(FailureText(job.path, file.Error()));
        return false;
    }
    return true;
}

bool ExportSeparateFiles(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    const int n = static_cast<int>(job.indexes.size());
    CTextBuffer text;
    CCsvObjectText objects = SeparateFileObjects(list, job);
    for (int k = 1; k <= n;) {
        const std::u16string path = SeparateFilePath(job.path, k);
        ui.Progress(CreatingText(path), 990 * (k - 1) / n);
        text.Clear();
        {
            const CSamplesFor samples(job, job.indexes[static_cast<std::size_t>(k - 1)]);
            if (!samples.Taken()) return false;
            AppendSeparateFile(text, objects, list, job, k);
        }
        CTextFile file(path);
        const bool ok = file.IsOpen() && file.Write(text.View()) && file.Close();
        if (!ok) {
            const int answer = ui.AskFileFailed(FailureText(path, file.Error()));
            if (answer == ffAbort) return false;
            if (answer == ffRetry) continue;
        }
        ++k;
    }
    return true;
}

std::u16string ClipboardText(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui)
{
    CTextBuffer text;
    CCsvObjectText objects = OneFileObjects(list, job);
    const std::u16string preparing = Strings::Load(StringId::preparingExport);
    const int n = static_cast<int>(job.indexes.size());
    for (int k = 0; k < n; ++k) {
        ui.Progress(preparing, 400 + 600 * k / std::max(n, 1));
        if (k > 0) text.Append(CsvText::Separator());
        objects.Append(text, job.indexes[static_cast<std::size_t>(k)], k == 0);
    }
    std::u16string result(text.View());
    std::replace(result.begin(), result.end(), u';', u'\t');
    return result;
}

}  // namespace

std::u16string SeparateFilePath(const std::u16string& path, int k)
{
    const std::size_t cut = path.size() >= 4 ? path.size() - 4 : 0;
    return Text::Format(u"%s%d%s", {path.substr(0, cut), k, path.substr(cut)});
}

std::u16string OneFileText(const CSonarkData& list, const SCsvExport& job)
{
    std::u16string text;
    WriteOneFileText(list, job, [&text](std::u16string_view part) {
        text += part;
        return true;
    });
    return text;
}

bool WriteOneFileText(const CSonarkData& list, const SCsvExport& job,
                      const std::function<bool(std::u16string_view part)>& write)
{
    if (job.variant == NCsvVariant::SamplesTable) return write(CsvText::SamplesTable(list, job.indexes));
    return WriteParts(list, job, write, nullptr);
}

std::optional<std::u16string> SeparateFileText(const CSonarkData& list, const SCsvExport& job, int k)
{
    CTextBuffer text;
    CCsvObjectText objects = SeparateFileObjects(list, job);
    const CSamplesFor samples(job, job.indexes[static_cast<std::size_t>(k - 1)]);
    if (!samples.Taken()) return std::nullopt;
    AppendSeparateFile(text, objects, list, job, k);
    return std::u16string(text.View());
}

bool RunCsvExport(const CSonarkData& list, const SCsvExport& job, ICsvExportUi& ui, std::u16string* clipboardText)
{
    ui.Progress(Strings::Load(StringId::preparingExport), 0);
    bool ok = true;
    switch (job.target) {
    case NCsvTarget::OneFile: ok = ExportOneFile(list, job, ui); break;
    case NCsvTarget::SeparateFiles: ok = ExportSeparateFiles(list, job, ui); break;
    case NCsvTarget::Clipboard:
        if (clipboardText) *clipboardText = ClipboardText(list, job, ui);
        break;
    }
    ui.Progress(Strings::Load(StringId::preparingExport), 1000);
    return ok;
}
