/*
 * Converts the instrument state to and from the binary layout described in the header, and moves
 * it between memory and disk. EncodeState writes the fields in order and ends with a CRC-32.
 * DecodeState checks the magic and the CRC before parsing anything, then reads through Reader,
 * which throws on any read past the end, and checks each length against the model. LoadState and
 * SaveState wrap these two with file I/O and turn every failure into a StateFileError.
 */
#include "StateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "Crc.h"

namespace sim {
namespace {

constexpr char kMagic[8] = {'S', 'K', 'S', 'I', 'M', 'S', 'T', '\0'};

// Reads fields front to back and refuses to pass the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> Take(std::size_t n)
    {
        // The check is written as n > remaining rather than pos_ + n > size, so a huge n cannot
        // overflow the sum.
        if (n > bytes_.size() - pos_) throw StateFileError("state file is truncated");
        const auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16() { return Get16(Take(2).data()); }
    std::uint32_t U32() { return Get32(Take(4).data()); }
    std::uint64_t U64() { return Get64(Take(8).data()); }
    std::size_t Left() const { return bytes_.size() - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

std::string SystemMessage(const std::string& what, const std::filesystem::path& path)
{
    // Reads errno, so it must be called before any other call can change it.
    return what + " " + path.string() + ": " + std::strerror(errno);
}

void WriteAll(int fd, const Bytes& bytes, const std::filesystem::path& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 is treated as an error, so the loop cannot spin without making
        // progress.
        if (n <= 0) throw StateFileError(SystemMessage("cannot write", path));
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

Bytes EncodeState(const InstrumentState& s)
{
    // Fields follow the header's table. Append writes each number little-endian in the given
    // number of bytes.
    Bytes out(kMagic, kMagic + sizeof kMagic);
    Append(out, kStateFormatVersion, 4);
    Append(out, static_cast<std::uint8_t>(s.model), 1);
    Append(out, s.clockSet ? 1 : 0, 1);
    Append(out, static_cast<std::uint64_t>(s.clockOffset), 8);
    Append(out, s.settings.size(), 2);
    out.insert(out.end(), s.settings.begin(), s.settings.end());
    Append(out, s.objects.size(), 4);
    for (const StoredObject& o : s.objects) {
        Append(out, o.block.size(), 2);
        out.insert(out.end(), o.block.begin(), o.block.end());
        Append(out, o.waveform.size(), 4);
        for (std::uint16_t v : o.waveform) Append(out, v, 2);
    }
    // The CRC covers every byte before it, magic and version included.
    Append(out, Crc32(out), 4);
    return out;
}

InstrumentState DecodeState(std::span<const std::uint8_t> bytes)
{
    // There must be room for at least the magic and the 4 CRC bytes before the CRC can be located.
    if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw StateFileError("not a sonark-sim state file");
    const auto body = bytes.first(bytes.size() - 4);
    // The CRC is checked before any field is parsed, so a damaged file fails with the checksum
    // message rather than an error from some later field.
    if (Crc32(body) != Get32(bytes.data() + body.size()))
        throw StateFileError("state file is damaged (checksum mismatch)");

    Reader r(body);
    r.Take(sizeof kMagic);
    if (const std::uint32_t version = r.U32(); version != kStateFormatVersion)
        throw StateFileError("state file format " + std::to_string(version) + " is not supported");
    InstrumentState s;
    const std::uint8_t model = r.U8();
    // Only 0 and 1 are accepted, the two models in the header's table.
    if (model > 1) throw StateFileError("state file names an unknown model");
    s.model = static_cast<Model>(model);
    s.clockSet = r.U8() != 0;
    s.clockOffset = static_cast<std::int64_t>(r.U64());
    const std::size_t settingsSize = r.U16();
    // The settings length must match the model exactly, for example 59 for one model and 322 for
    // the other.
    if (settingsSize != SettingsSize(s.model)) throw StateFileError("settings record has the wrong length");
    const auto settings = r.Take(settingsSize);
    s.settings.assign(settings.begin(), settings.end());
    const std::uint32_t count = r.U32();
    for (std::uint32_t i = 0; i < count; ++i) {
        StoredObject o;
        const std::size_t blockSize = r.U16();
        if (blockSize != BlockSize(s.model)) throw StateFileError("measurement block has the wrong length");
        const auto block = r.Take(blockSize);
        o.block.assign(block.begin(), block.end());
        const std::uint32_t samples = r.U32();
        // Checked before resizing, so a damaged count cannot ask for a huge vector. For example,
        // 10 bytes left allow at most 5 samples.
        if (samples > r.Left() / 2) throw StateFileError("state file is truncated");
        const auto wave = r.Take(2 * static_cast<std::size_t>(samples));
        o.waveform.resize(samples);
        for (std::size_t k = 0; k < samples; ++k) o.waveform[k] = Get16(wave.data() + 2 * k);
        s.objects.push_back(std::move(o));
    }
    // Bytes after the last object are refused, so the object count must account for the whole
    // body.
    if (r.Left() != 0) throw StateFileError("state file has trailing bytes");
    return s;
}

InstrumentState LoadState(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StateFileError(SystemMessage("cannot open", path));
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() marks a failed read.
    if (in.bad()) throw StateFileError(SystemMessage("cannot read", path));
    try {
        return DecodeState(bytes);
    } catch (const StateFileError& e) {
        // The error is rethrown with the path in front, so the message names the file.
        throw StateFileError(path.string() + ": " + e.what());
    }
}

void SaveState(const std::filesystem::path& path, const InstrumentState& state)
{
    const Bytes bytes = EncodeState(state);
    std::filesystem::path temp = path;
    // The temporary file sits beside the target, so rename stays on one file system. The process
    // ID keeps two simulators saving the same path from using the same temporary name.
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw StateFileError(SystemMessage("cannot create", temp));
    try {
        WriteAll(fd, bytes, temp);
        // fsync makes sure the new contents are on disk before they replace the old file.
        if (::fsync(fd) != 0) throw StateFileError(SystemMessage("cannot flush", temp));
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        // On any failure the temporary file is removed and the rethrow reaches the caller; the
        // target file is not touched.
        throw;
    }
    ::close(fd);
    // rename replaces the target in one step, so a reader sees either the old file or the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string message = SystemMessage("cannot replace", path);
        ::unlink(temp.c_str());
        throw StateFileError(message);
    }
}

}  // namespace sim
