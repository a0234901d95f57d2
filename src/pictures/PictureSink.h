#pragma once
// Where an encoder puts its bytes: memory or a file. A sink that failed
// stays failed and says why.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Pictures {

class IPictureSink {
public:
    virtual ~IPictureSink() = default;
    /// Appends `size` bytes; false once anything failed.
    virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

/// Collects the bytes in a vector.
class CMemorySink : public IPictureSink {
public:
    explicit CMemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool Write(const std::uint8_t* data, std::size_t size) override
    {
        bytes_.insert(bytes_.end(), data, data + size);
        return true;
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace Pictures
