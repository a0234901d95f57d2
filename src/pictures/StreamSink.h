#pragma once
// A picture sink on a stream of the stream layer (a file): the encoder's
// small writes collected and handed on in large pieces. The first failure
// is kept with its Windows error code; later writes do nothing.

#include "pictures/PictureSink.h"

#include <cstdint>
#include <vector>

namespace Pictures {

class CStreamSink : public IPictureSink {
public:
    /// The stream of `handle` (see StreamIO::LookupStream), not owned.
    explicit CStreamSink(std::uint32_t handle);
    bool Write(const std::uint8_t* data, std::size_t size) override;
    /// Hands on what is collected; false once anything failed.
    bool Flush();
    /// The stream layer's code of the first failure; 0 when none.
    int Error() const { return error_; }

private:
    bool Put(const std::uint8_t* data, std::size_t size);
    bool Fail(int error);

    std::uint32_t handle_;
    std::vector<std::uint8_t> buffer_;
    int error_ = 0;
};

}  // namespace Pictures
