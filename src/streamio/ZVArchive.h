#pragma once
// The typed archive: a buffered writer and reader of little-endian values
// over any CIoStream. Project files, curve files, the clipboard block and
// deep copies are written with it.
//
// Encoding: byte 1, word 2, double word 4, quad word 8 bytes (low half
// first), all little-endian without padding; arrays are their elements
// without a count; a string is marker 0xFE, a word length in UTF-16 code
// units, then the units. On reading, marker 0xFF means 8-bit characters
// (Windows-1252) and any other marker UTF-16 units.
//
// The buffer holds at least the size asked for (at least 16 bytes); on
// seekable streams (files, RAM files) at least 64 KiB, so that a 1024-byte
// request does not cost a system call per KiB. What reaches the stream is
// the same either way.
//
// Loading reads the stream into the buffer and copies each value out of it,
// arrays straight into the caller's storage: a file's bytes pass through the
// kernel once and through the buffer, which stays in the cache. A memory map
// is not used: mapping the pages cost about what copying them does, the
// mapped file would count in the process's memory, and a file cut short by
// another program while mapped ends the process.
//
// Failures throw CFileException: 38 end of data (or no stream), 29 a store
// operation on a loading archive or a short stream write, 30 a load
// operation on a storing archive, 122 a string above 65535 units, 6 a bad
// handle, 2 a name that opens nothing. Used by one thread.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace StreamIO {

class CIoStream;

class CZVArchive {
public:
    enum NMode : std::uint16_t {
        modeStore = 0,
        modeLoad = 1,
    };

    /// Opens its own stream by name: flags 0x101 (read, share read) when
    /// loading, 0x133 (read and write, create always, share read) when storing.
    CZVArchive(std::u16string_view name, std::uint16_t mode, int bufferSize = 1024);
    /// Works on a registered stream that stays owned by the caller; it is
    /// rewound, and emptied when storing. Close closes it.
    CZVArchive(std::uint32_t handle, std::uint16_t mode, int bufferSize = 1024);
    /// Closes when still attached; on failure aborts and swallows the error.
    virtual ~CZVArchive();
    CZVArchive(const CZVArchive&) = delete;
    CZVArchive& operator=(const CZVArchive&) = delete;

    bool IsLoading() const { return (mode_ & modeLoad) != 0; }

    void WriteByte(std::uint8_t v) { Put(&v, 1); }
    void WriteWord(std::uint16_t v);
    void WriteDWord(std::uint32_t v);
    void WriteQWord(std::uint64_t v);
    void WriteDouble(double v) { WriteQWord(std::bit_cast<std::uint64_t>(v)); }
    void WriteBytes(const void* data, std::uint16_t count);
    void WriteWords(const std::uint16_t* data, std::uint16_t count);
    /// Throws 122 (and writes nothing) above 65535 code units.
    void WriteString(std::u16string_view text);

    // In the header: a project record is some fifty of these.
    std::uint8_t ReadByte() { return Load<std::uint8_t>(); }
    std::uint16_t ReadWord() { return Load<std::uint16_t>(); }
    std::uint32_t ReadDWord() { return Load<std::uint32_t>(); }
    std::uint64_t ReadQWord() { return Load<std::uint64_t>(); }
    double ReadDouble() { return std::bit_cast<double>(ReadQWord()); }
    void ReadBytes(void* data, std::uint16_t count);
    void ReadWords(std::uint16_t* data, std::uint16_t count);
    /// Reads `count` bytes and throws them away (a reader that wants no samples).
    void Skip(std::size_t count);
    void ReadString(std::u16string& text);
    std::u16string ReadString();
    /// Loading a seekable stream: the bytes left to read, buffered ones
    /// included; 0 on other streams and when storing. A size hint: another
    /// program may change the file meanwhile.
    std::size_t BytesLeft() const;

    /// Loading: true when every byte of the stream has been read (it reads
    /// ahead to find out, so pipes are answered too).
    bool AtEnd();

    /// Storing: writes the buffered bytes to the stream.
    void Flush();
    /// Flushes when storing, closes the stream and detaches.
    void Close();
    /// Closes the stream without flushing, swallowing every error.
    void Abort();

private:
    void Allocate(int requested);
    void StartLoading();
    [[noreturn]] void Fail(int error) const;
    void CheckStoring() const;
    void CheckLoading() const;
    void Fill(std::size_t needed);
    void Detach();

    void Put(const void* data, std::size_t n)
    {
        if (end_ - pos_ < n || !storing_) PutSlow(data, n);
        else {
            std::memcpy(buffer_.get() + pos_, data, n);
            pos_ += n;
        }
    }
    void Get(void* data, std::size_t n)
    {
        if (end_ - pos_ < n || !loading_) GetSlow(data, n);
        else {
            std::memcpy(data, buffer_.get() + pos_, n);
            pos_ += n;
        }
    }
    // A little-endian value of the stream.
    template <typename T>
    T Load()
    {
        unsigned char b[sizeof(T)];
        Get(b, sizeof b);
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, b, sizeof v);
        } else {
            for (std::size_t i = 0; i < sizeof v; ++i) v = static_cast<T>(v | (static_cast<T>(b[i]) << (8 * i)));
        }
        return v;
    }
    void PutSlow(const void* data, std::size_t n);
    // Copies 16-bit units (little-endian on the stream) through the buffer.
    void PutUnits(const void* data, std::size_t count);
    void GetUnits(void* data, std::size_t count);
    void GetSlow(void* data, std::size_t n);

    std::uint32_t handle_ = 0;          // 0 when the archive opened its stream by name
    CIoStream* stream_ = nullptr;
    std::unique_ptr<CIoStream> owned_;  // the stream opened by name
    std::u16string name_;
    std::uint16_t mode_ = modeStore;
    bool storing_ = false;              // attached and storing
    bool loading_ = false;              // attached and loading
    std::size_t size_ = 0;              // at least 16; 64 KiB on seekable streams
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t pos_ = 0;               // next byte to write or read
    std::size_t end_ = 0;               // storing: buffer end; loading: end of valid data
};

}  // namespace StreamIO
