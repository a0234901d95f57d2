#pragma once
// One named in-memory file of the RAM disk: an ordinary file (random access)
// or a first-in-first-out file whose reads consume the data. Storage grows in
// 512-byte steps. Every buffer operation takes the file's own lock, so a
// writer and a reader on different threads may share a first-in-first-out
// file; flags, marks and the reference count belong to the disk's lock.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace StreamIO {

class CRamFile {
public:
    static constexpr int kGrowthStep = 512;
    static constexpr std::uint32_t kReaderOpen = 0x10000000;
    static constexpr std::uint32_t kWriterOpen = 0x20000000;

    /// flags: ioPipe, ioShareRead, ioShareWrite of the creating open.
    CRamFile(std::u16string name, std::uint32_t flags);
    CRamFile(const CRamFile&) = delete;
    CRamFile& operator=(const CRamFile&) = delete;

    bool IsPipe() const { return pipe_; }
    const std::u16string& GetName() const { return name_; }

    /// Copies up to count bytes from position (advanced). A pipe ignores the
    /// position (it stays 0) and consumes what it returns. A position outside
    /// the data reads nothing.
    int Read(int& position, void* buffer, int count);
    /// Writes at position (advanced), growing the file; a gap before the
    /// position reads as zeros. A pipe appends. Throws std::bad_alloc when
    /// memory runs out, CFileException 14 when the file would pass INT_MAX
    /// bytes, CFileException 131 for a negative position.
    int Write(int& position, const void* data, int count);
    int GetLength();
    /// 0 frees the storage; an ordinary file grows (new bytes are zero) or
    /// shrinks, the capacity never shrinks; a pipe ignores other lengths.
    /// Throws like Write when the storage cannot grow.
    void SetLength(int length);
    /// origin 1 current, 2 begin, 3 end. false for a pipe (position 0), an
    /// unknown origin or a target beyond the end; CFileException 131 for a
    /// negative target.
    bool Seek(int& position, int offset, int origin);
    /// Grows the capacity to at least size; false when memory runs out.
    bool Reserve(int size);

private:
    friend class CRamDisk;

    struct SFree {
        void operator()(unsigned char* p) const { std::free(p); }
    };

    std::size_t LengthLocked() const;
    void GrowLocked(std::size_t size);
    void ResetLocked();

    const std::u16string name_;
    const std::uint32_t flags_;   // ioPipe and share bits of the creating open
    const bool pipe_;
    std::uint32_t marks_ = 0;     // kReaderOpen, kWriterOpen; guarded by the disk lock
    int refCount_ = 0;            // guarded by the disk lock

    std::mutex lock_;
    std::unique_ptr<unsigned char, SFree> storage_;
    std::size_t capacity_ = 0;
    std::size_t readPos_ = 0;    // pipes only
    std::size_t writeEnd_ = 0;
};

}  // namespace StreamIO
