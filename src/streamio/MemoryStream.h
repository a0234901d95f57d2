#pragma once
// CMemoryStream: a stream over a byte vector that the caller owns, for
// encoding one value through the typed archive without the RAM disk (the
// measurement archive stores each object's record this way, from any
// thread). Writes append to the vector; reads take the bytes from the
// start on. Not seekable, so that the typed archive keeps the small buffer
// it is asked for.

#include <cstdint>
#include <vector>

#include "streamio/IoStream.h"

namespace StreamIO {

class CMemoryStream : public CIoStream {
public:
    /// `bytes` must outlive the stream.
    explicit CMemoryStream(std::vector<std::uint8_t>& bytes);
    ~CMemoryStream() override;

    bool Reopen() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    /// Returns the bytes read; 0 with error 38 at the end.
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    /// Position 0 starts reading from the first byte again.
    int SetPosition(int position) override;
    /// Drops the bytes after the read position (storing starts empty).
    void Truncate() override;

private:
    std::vector<std::uint8_t>& bytes_;
    std::size_t readAt_ = 0;
    bool open_ = true;
};

}  // namespace StreamIO
