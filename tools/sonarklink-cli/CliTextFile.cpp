#include "CliTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "CliFiles.h"
#include "base/Text.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/StreamRegistry.h"

namespace cli {
namespace {

constexpr std::size_t kMaxWrite = std::size_t{1} << 30;  // a stream takes an int count

// All of it, or the reason why not.
std::optional<std::string> WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemText(errno);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

}  // namespace

CTextFileOut::CTextFileOut(const std::string& path) : toStdout_(path == "-")
{
    if (toStdout_) {
        std::fflush(stdout);
        return;
    }
    try {
        // The program's one rule for temporaries: named and cleaned up as
        // every file it writes.
        file_ = std::make_unique<StreamIO::CAtomicFile>(Text::FromUtf8(path));
        stream_ = StreamIO::LookupStream(file_->GetHandle());
        if (stream_ == nullptr) problem_ = SystemText(EIO);
    } catch (const StreamIO::CFileException& e) {
        problem_ = StreamIO::ErrorDescription(e.GetError());
    }
}

CTextFileOut::~CTextFileOut() = default;

bool CTextFileOut::Write(std::string_view bytes)
{
    if (problem_) return false;
    if (toStdout_) {
        problem_ = WriteAll(STDOUT_FILENO, bytes);
        return !problem_;
    }
    try {
        for (std::size_t done = 0; done < bytes.size();) {
            const int count = static_cast<int>(std::min<std::size_t>(bytes.size() - done, kMaxWrite));
            if (stream_->Write(bytes.data() + done, count) != count) {
                problem_ = SystemText(EIO);
                return false;
            }
            done += static_cast<std::size_t>(count);
        }
    } catch (const StreamIO::CFileException& e) {
        problem_ = StreamIO::ErrorDescription(e.GetError());
    }
    return !problem_;
}

std::optional<std::string> CTextFileOut::Commit()
{
    if (problem_ || toStdout_) return problem_;
    try {
        file_->Commit();
    } catch (const StreamIO::CFileException& e) {
        problem_ = StreamIO::ErrorDescription(e.GetError());
    }
    return problem_;
}

std::optional<std::string> WriteTextFile(const std::string& path, const std::string& bytes)
{
    CTextFileOut out(path);
    out.Write(bytes);
    return out.Commit();
}

std::string Utf16LeWithBom(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace cli
