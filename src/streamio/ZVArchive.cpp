/*
 * Implements the buffered archive over a CIoStream, either opened here by name (owned_) or
 * borrowed through a registry handle. One buffer serves both directions. When storing, pos_ is the
 * fill point, end_ is the buffer end, and Flush hands pos_ bytes to the stream. When loading, pos_
 * to end_ are the unread bytes, and Fill moves them to the front and reads more behind them. The
 * inline Put and Get copy directly only while storing_ or loading_ holds and the value fits;
 * otherwise the slow paths check the mode, then flush or fill, or throw. Detach clears both flags.
 */
#include "streamio/ZVArchive.h"

#include "streamio/AnsiCodePage.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"
#include "streamio/IoStream.h"
#include "streamio/OpenStream.h"
#include "streamio/StreamRegistry.h"

#include <algorithm>

namespace StreamIO {
namespace {

constexpr std::size_t kMinBuffer = 16;
// Files and RAM files are moved in pieces of at least this size: one system
// call per 1024 bytes (the size every caller asks for) costs several times
// the copying itself. Streams that deliver as they go (serial ports, pipes)
// keep the size asked for, so that they are never read ahead further.
constexpr std::size_t kSeekableBuffer = 64 * 1024;
constexpr std::uint32_t kLoadFlags = ioRead | ioShareRead;                             // 0x101
constexpr std::uint32_t kStoreFlags = ioRead | ioWrite | ioCreateAlways | ioShareRead;  // 0x133
constexpr std::uint8_t kMarkerUtf16 = 0xFE;
constexpr std::uint8_t kMarkerAnsi = 0xFF;
constexpr std::size_t kMaxStringUnits = 0xFFFF;

template <typename T>
void StoreLE(unsigned char* out, T v)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

template <typename T>
T LoadLE(const unsigned char* in)
{
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, in, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) v = static_cast<T>(v | (static_cast<T>(in[i]) << (8 * i)));
    }
    return v;
}

}  // namespace

CZVArchive::CZVArchive(std::u16string_view name, std::uint16_t mode, int bufferSize) : name_(name), mode_(mode)
{
    // A constructor that throws never runs the destructor, so the catch releases the stream with
    // Abort and frees the buffer itself before rethrowing.
    try {
        owned_ = OpenStream(name, IsLoading() ? kLoadFlags : kStoreFlags);
        if (!owned_) Fail(errFileNotFound);
        stream_ = owned_.get();
        name_ = stream_->GetName();
        Allocate(bufferSize);
        StartLoading();
    } catch (...) {
        Abort();
        buffer_.reset();
        throw;
    }
}

CZVArchive::CZVArchive(std::uint32_t handle, std::uint16_t mode, int bufferSize) : mode_(mode)
{
    CIoStream* stream = handle != 0 ? LookupStream(handle) : nullptr;
    // The name is taken before the check, so the exception for a closed stream carries it; a
    // handle of 0 is never looked up.
    if (stream != nullptr) name_ = stream->GetName();
    if (stream == nullptr || !stream->IsOpen()) Fail(errInvalidHandle);
    handle_ = handle;
    stream_ = stream;
    Allocate(bufferSize);
    stream_->SetPosition(0);
    if (!IsLoading()) stream_->Truncate();
    StartLoading();
}

CZVArchive::~CZVArchive()
{
    if (stream_ == nullptr) return;
    try {
        Close();
    } catch (...) {
        Abort();
    }
}

void CZVArchive::Allocate(int requested)
{
    // Worked numbers: a request of 1024 stays 1024 on a pipe and becomes 65536 on a file; a
    // request of 0 or less becomes 16.
    size_ = std::max<std::size_t>(kMinBuffer, requested > 0 ? static_cast<std::size_t>(requested) : 0);
    if (stream_->IsSeekable()) size_ = std::max(size_, kSeekableBuffer);
    buffer_ = std::make_unique<unsigned char[]>(size_);
}

void CZVArchive::StartLoading()
{
    storing_ = !IsLoading();
    loading_ = IsLoading();
    pos_ = 0;
    // When storing, end_ = size_ makes end_ - pos_ the free space. When loading, Fill(0) reads a
    // first block but cannot fail, so an empty stream still opens.
    end_ = IsLoading() ? 0 : size_;
    if (IsLoading()) Fill(0);
}

void CZVArchive::Fail(int error) const
{
    throw CFileException(error, name_);
}

void CZVArchive::CheckStoring() const
{
    if (stream_ == nullptr) Fail(errHandleEof);
    if (IsLoading()) Fail(errWriteFault);
}

void CZVArchive::CheckLoading() const
{
    if (stream_ == nullptr) Fail(errHandleEof);
    if (!IsLoading()) Fail(errReadFault);
}

void CZVArchive::Detach()
{
    stream_ = nullptr;
    owned_.reset();
    handle_ = 0;
    // With both flags false, Put and Get always take the slow path, whose check throws 38 because
    // stream_ is null.
    storing_ = false;
    loading_ = false;
}

// ---- storing ----

void CZVArchive::PutSlow(const void* data, std::size_t n)
{
    CheckStoring();
    // Put only carries values of up to 8 bytes and the buffer holds at least 16, so once Flush
    // resets pos_ to 0 the value fits.
    if (end_ - pos_ < n) Flush();
    std::memcpy(buffer_.get() + pos_, data, n);
    pos_ += n;
}

void CZVArchive::WriteWord(std::uint16_t v)
{
    unsigned char b[2];
    StoreLE(b, v);
    Put(b, sizeof b);
}

void CZVArchive::WriteDWord(std::uint32_t v)
{
    unsigned char b[4];
    StoreLE(b, v);
    Put(b, sizeof b);
}

void CZVArchive::WriteQWord(std::uint64_t v)
{
    unsigned char b[8];
    StoreLE(b, v);
    Put(b, sizeof b);
}

void CZVArchive::WriteBytes(const void* data, std::uint16_t count)
{
    CheckStoring();
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t left = count;
    while (left > 0) {
        if (pos_ == end_) Flush();
        const std::size_t take = std::min(left, end_ - pos_);
        std::memcpy(buffer_.get() + pos_, p, take);
        pos_ += take;
        p += take;
        left -= take;
    }
}

void CZVArchive::WriteWords(const std::uint16_t* data, std::uint16_t count)
{
    CheckStoring();
    PutUnits(data, count);
}

void CZVArchive::PutUnits(const void* data, std::size_t count)
{
    const auto* in = static_cast<const unsigned char*>(data);
    while (count > 0) {
        // Fewer than two free bytes (pos_ is odd after a WriteByte) flush first, so each pass
        // moves whole units. For example, size 16 with pos_ 15 flushes, and then 8 units fit.
        if (end_ - pos_ < 2) Flush();
        const std::size_t take = std::min(count, (end_ - pos_) / 2);
        unsigned char* out = buffer_.get() + pos_;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, in, take * 2);
        } else {
            for (std::size_t i = 0; i < take; ++i) {
                std::uint16_t unit;
                std::memcpy(&unit, in + 2 * i, 2);
                StoreLE(out + 2 * i, unit);
            }
        }
        pos_ += take * 2;
        in += take * 2;
        count -= take;
    }
}

void CZVArchive::WriteString(std::u16string_view text)
{
    CheckStoring();
    // The length is checked before the marker is written, so an over-long string leaves the
    // archive unchanged and the cast below keeps every bit.
    if (text.size() > kMaxStringUnits) Fail(errInsufficientBuffer);
    WriteByte(kMarkerUtf16);
    WriteWord(static_cast<std::uint16_t>(text.size()));
    PutUnits(text.data(), text.size());
}

void CZVArchive::Flush()
{
    CheckStoring();
    if (pos_ == 0) return;
    const int count = static_cast<int>(pos_);
    // A short write throws 29, and an error the stream recorded is thrown as is. pos_ is reset
    // only on success, so after a throw the bytes stay buffered.
    if (stream_->Write(buffer_.get(), count) < count) Fail(errWriteFault);
    if (stream_->HasError()) Fail(stream_->GetLastError());
    pos_ = 0;
}

// ---- loading ----

void CZVArchive::Fill(std::size_t needed)
{
    CheckLoading();
    if (needed > size_) Fail(errInsufficientBuffer);
    const std::size_t unread = end_ - pos_;
    // Worked numbers: pos_ 60, end_ 64 and needed 8 move the 4 unread bytes to the front, set end_
    // to 4, and read up to size_ - 4 more behind them.
    std::memmove(buffer_.get(), buffer_.get() + pos_, unread);
    pos_ = 0;
    end_ = unread;
    // One read fills the buffer from a file; a stream that delivers in
    // pieces (a pipe) is read again until the value is complete.
    int got = 0;
    do {
        got = stream_->Read(buffer_.get() + end_, static_cast<int>(size_ - end_));
        end_ += static_cast<std::size_t>(std::max(got, 0));
    } while (end_ < needed && got > 0);
    // Fewer than needed bytes after a read returned 0 or failed is end of data, error 38; a
    // request above size_ was already refused with 122.
    if (end_ < needed) Fail(errHandleEof);
}

void CZVArchive::GetSlow(void* data, std::size_t n)
{
    CheckLoading();
    if (end_ - pos_ < n) Fill(n);
    std::memcpy(data, buffer_.get() + pos_, n);
    pos_ += n;
}

void CZVArchive::ReadBytes(void* data, std::uint16_t count)
{
    CheckLoading();
    auto* p = static_cast<unsigned char*>(data);
    std::size_t left = count;
    while (left > 0) {
        // With the buffer empty, the stream must deliver the rest of the array or a full buffer;
        // if it ends earlier, 38 is thrown although part of the bytes arrived.
        if (pos_ == end_) Fill(std::min(left, size_));
        const std::size_t take = std::min(left, end_ - pos_);
        std::memcpy(p, buffer_.get() + pos_, take);
        pos_ += take;
        p += take;
        left -= take;
    }
}

void CZVArchive::ReadWords(std::uint16_t* data, std::uint16_t count)
{
    CheckLoading();
    GetUnits(data, count);
}

void CZVArchive::Skip(std::size_t count)
{
    CheckLoading();
    while (count > 0) {
        if (end_ == pos_) Fill(std::min(count, size_));
        const std::size_t take = std::min(count, end_ - pos_);
        pos_ += take;
        count -= take;
    }
}

void CZVArchive::GetUnits(void* data, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(data);
    while (count > 0) {
        // Fill keeps a lone unread byte at the front, so a unit split across two reads comes out
        // whole.
        if (end_ - pos_ < 2) Fill(std::min(count * 2, size_));
        const std::size_t take = std::min(count, (end_ - pos_) / 2);
        const unsigned char* in = buffer_.get() + pos_;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, in, take * 2);
        } else {
            for (std::size_t i = 0; i < take; ++i) {
                const auto unit = LoadLE<std::uint16_t>(in + 2 * i);
                std::memcpy(out + 2 * i, &unit, 2);
            }
        }
        pos_ += take * 2;
        out += take * 2;
        count -= take;
    }
}

void CZVArchive::ReadString(std::u16string& text)
{
    // A project record holds about a dozen strings, nearly all of them whole
    // in the buffer: those are taken from it in one piece.
    if (loading_ && end_ - pos_ >= 3) {
        // The header is only peeked, without moving pos_; loading_ is tested because this path
        // skips CheckLoading. If the marker is not 0xFF and every unit is buffered, pos_ skips the
        // 3 header bytes and GetUnits copies without filling.
        const unsigned char* in = buffer_.get() + pos_;
        const auto length = LoadLE<std::uint16_t>(in + 1);
        const std::size_t bytes = std::size_t{length} * 2;
        if (in[0] != kMarkerAnsi && end_ - pos_ - 3 >= bytes) {
            text.resize(length);
            pos_ += 3;
            GetUnits(text.data(), length);
            return;
        }
    }
    // Otherwise the header and body go through the checked paths, which fill the buffer and throw
    // 38 on a short stream.
    const std::uint8_t marker = ReadByte();
    const std::uint16_t length = ReadWord();
    if (marker == kMarkerAnsi) {
        std::string bytes(length, '\0');
        ReadBytes(bytes.data(), length);
        text = FromAnsi(bytes);
        return;
    }
    text.resize(length);   // keeps the string's storage when it is large enough
    GetUnits(text.data(), length);
}

std::u16string CZVArchive::ReadString()
{
    std::u16string text;
    ReadString(text);
    return text;
}

bool CZVArchive::AtEnd()
{
    CheckLoading();
    // Buffered bytes answer at once. The read-ahead lands in the buffer, so the next reads return
    // those bytes, and a failed read counts as 0 bytes, that is, as the end.
    if (end_ > pos_) return false;
    pos_ = end_ = 0;
    const int got = stream_->Read(buffer_.get(), static_cast<int>(size_));
    end_ = static_cast<std::size_t>(std::max(got, 0));
    return end_ == 0;
}

std::size_t CZVArchive::BytesLeft() const
{
    // The loading_ test also keeps stream_ from being used after Detach.
    if (!loading_ || !stream_->IsSeekable()) return 0;
    std::size_t unread = 0;
    try {
        const int length = stream_->GetLength();
        const int position = stream_->GetPosition();
        // Worked numbers: length 100000, position 65536 and 1000 unread buffered bytes give 34464
        // + 1000 = 35464.
        unread = length > position ? static_cast<std::size_t>(length - position) : 0;
    } catch (const CFileException&) {
        // Only a hint: the reads that follow report the stream's failure.
    }
    return unread + (end_ - pos_);
}

// ---- closing ----

void CZVArchive::Close()
{
    if (stream_ == nullptr) Fail(errHandleEof);
    // A Flush that throws leaves the archive attached, so the destructor later aborts it.
    if (!IsLoading()) Flush();
    if (handle_ != 0) {
        // Detach runs before the throw, so the destructor does not close the handle again; the
        // owned branch below detaches likewise whether or not Close throws.
        const int error = CloseStreamHandle(handle_);
        Detach();
        if (error != errNone) Fail(error);
        return;
    }
    try {
        owned_->Close();
    } catch (...) {
        Detach();
        throw;
    }
    Detach();
}

void CZVArchive::Abort()
{
    try {
        if (stream_ != nullptr && handle_ != 0) CloseStreamHandle(handle_);
    } catch (...) {
        // Abort never fails.
    }
    Detach();   // a stream opened by name closes in its destructor, swallowing errors
}

}  // namespace StreamIO
