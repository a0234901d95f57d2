#pragma once
// Text files the command line writes itself (the UTF-8 export): the bytes
// go into a temporary beside the target (CAtomicFile), which then replaces
// it, so that a failed write leaves nothing half-written.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace StreamIO {
class CAtomicFile;
class CIoStream;
}  // namespace StreamIO

namespace cli {

/// A text file written in parts ("-": standard output, written as it comes).
/// The file replaces its target at Commit; without it, or after a failed
/// write, the target stays as it was.
class CTextFileOut {
public:
    explicit CTextFileOut(const std::string& path);
    ~CTextFileOut();
    CTextFileOut(const CTextFileOut&) = delete;
    CTextFileOut& operator=(const CTextFileOut&) = delete;

    bool Write(std::string_view bytes);
    /// Nothing on success, else the system's reason (also of a failed write).
    std::optional<std::string> Commit();
    /// The reason a write failed, if one did.
    const std::optional<std::string>& Problem() const { return problem_; }

private:
    bool toStdout_;
    std::unique_ptr<StreamIO::CAtomicFile> file_;
    StreamIO::CIoStream* stream_ = nullptr;  // file_'s
    std::optional<std::string> problem_;
};

/// Writes `bytes` to `path` ("-": standard output). Nothing on success, else
/// the system's reason.
std::optional<std::string> WriteTextFile(const std::string& path, const std::string& bytes);

/// UTF-16 text as UTF-16LE bytes with a byte order mark (the program's own
/// text files).
std::string Utf16LeWithBom(const std::u16string& text);

}  // namespace cli
