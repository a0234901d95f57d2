#pragma once
// Shared by the fuzz targets that drive the command channel or the Lab
// driver: a line that answers whatever is sent with a fixed script of
// bytes, a few bytes per read (so that replies arrive in pieces), and takes
// every write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "streamio/IoStream.h"

namespace fuzz {

class CReplayLine : public StreamIO::CIoStream {
public:
    static constexpr std::size_t kPiece = 7;

    explicit CReplayLine(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
    bool Reopen() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool SetTimeouts(int, int) override { return true; }
    void ClearInput() override {}
    int Read(void* buffer, int count) override
    {
        ClearError();
        const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(count), kPiece, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + static_cast<long>(pos_), n, static_cast<std::uint8_t*>(buffer));
        pos_ += n;
        if (n == 0) SetError(38);
        return static_cast<int>(n);
    }
    int Write(const void*, int count) override { return count; }
    /// The script plays again from its start.
    void Rewind() { pos_ = 0; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz
