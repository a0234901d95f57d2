#pragma once
// A stream on a file of the process-wide RAM disk ("RAM:<name>"). The
// clipboard and deep copies serialise through it exactly as into a file.

#include "streamio/IoStream.h"

#include <memory>

namespace StreamIO {

class CRamDisk;
class CRamFile;

class CRamStream : public CIoStream {
public:
    CRamStream() = default;
    /// Opens at once; throws CFileException when that fails.
    CRamStream(std::u16string_view name, std::uint32_t flags);
    /// Closes an open stream, swallowing errors.
    ~CRamStream() override;

    bool Reopen() override;
    /// Releases the file (the last stream of a file removes it).
    void Close() override;
    /// Pipes only: discards the unread data.
    void ClearInput() override;
    bool IsOpen() const override;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    /// Not for pipes.
    bool IsSeekable() const override;
    int GetLength() override;
    int GetPosition() override;
    /// A target beyond the end (or any seek on a pipe) throws 132.
    int Seek(int offset, int origin) override;
    /// Stores the position without checks; reads outside the data give nothing.
    int SetPosition(int position) override;
    void Truncate() override;

    /// false with error 50 when already open. "RAM:" is put in front of a
    /// name without it. Throws CFileException with the disk's error code.
    virtual bool Open(std::u16string_view name, std::uint32_t flags);
    /// Grows the file's capacity; false with error 14 when memory runs out.
    virtual bool Reserve(int size);

private:
    void RequireOpen();

    std::shared_ptr<CRamDisk> disk_;   // keeps the disk alive while a file is open
    CRamFile* file_ = nullptr;
    int position_ = 0;
};

}  // namespace StreamIO
