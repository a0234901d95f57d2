// The text side of the command channel: 0x10, the instrument's acknowledge
// byte, the text and CR, then one answer line.
#include <algorithm>
#include <cstring>

#include "device/protocol/ZvCommands.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"

namespace Device {
namespace {

constexpr std::uint8_t kTextStart = 0x10;
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr std::size_t kTextLineSize = 1023;
constexpr std::size_t kQueryLineExtra = 19;

}  // namespace

// A line ends after LF, or after CR in CR mode, or when size - 1 bytes are
// stored. When no more bytes come, a line that ends in CR still counts.
bool CZvCommands::ReadLine(std::size_t lineSize, std::string& line)
{
    line.clear();
    while (line.size() + 1 < lineSize && !IsCancelled()) {
        const int b = ReceiveByte();
        if (b < 0) return !line.empty() && line.back() == kCr;
        line.push_back(static_cast<char>(b));
        if (b == kLf || (b == kCr && !lfMode_)) return true;
    }
    return true;
}

bool CZvCommands::TextExchange(std::string_view text, int timeout, std::size_t lineSize, std::string& answer)
{
    stream_.ClearInput();
    SendByte(kTextStart);
    if (!stream_.SetTimeouts(timeout, timeout)) return false;
    if (ReceiveByte() < 0) return false;   // the acknowledge byte, whatever its value
    const int length = static_cast<int>(text.size());
    if (length > 0 && Send(text.data(), length) != length) return false;
    SendByte(kCr);
    std::string line;
    if (!ReadLine(lineSize, line)) return false;
    if (line.find(kLf) == std::string::npos) {
        answer = std::move(line);
        return true;
    }
    // An LF line carries an echo or a tag first; the answer follows the first blank.
    const auto blank = line.find(' ');
    if (blank == std::string::npos || blank + 1 == line.size()) return false;
    answer = line.substr(blank + 1);
    return true;
}

bool CZvCommands::TextCommand(std::string_view text, int timeout)
{
    answer_.clear();
    CUse use(*this);
    if (!use.Granted() || !Begin()) return false;
    try {
        std::string answer;
        if (!TextExchange(text, timeout, kTextLineSize, answer)) return false;
        if (text.empty()) return true;
        answer.erase(std::min(answer.find(kCr), answer.size()));
        answer_ = std::move(answer);
        return answer_.find('?') == std::string::npos;
    } catch (const StreamIO::CFileException&) {
        return false;
    }
}

int CZvCommands::Query(std::string_view text, std::span<char> out, int timeout)
{
    if (out.size() <= 1) return 0;
    out[0] = 0;
    std::string answer = "?";
    CUse use(*this);
    if (!use.Granted() || !Begin()) return -1;
    if (!text.empty()) {
        try {
            if (!TextExchange(text, timeout, out.size() + kQueryLineExtra, answer)) return -1;
        } catch (const StreamIO::CFileException&) {
            return 0;
        }
        if (const auto cr = answer.rfind(kCr); cr != std::string::npos) answer.erase(cr);
    }
    const std::size_t copied = std::min(answer.size(), out.size() - 1);
    std::memcpy(out.data(), answer.data(), copied);
    out[copied] = 0;
    return static_cast<int>(answer.size());
}

}  // namespace Device
