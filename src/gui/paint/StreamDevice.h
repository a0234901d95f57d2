#pragma once
// CStreamDevice: a stream of the stream layer (a CAtomicFile's temporary, say)
// as a write-only QIODevice, so that Qt's writers (QPdfWriter) put their
// bytes where the program's own file rules apply. The stream is not owned.

#include <QIODevice>

#include <cstdint>

class CStreamDevice : public QIODevice {
public:
    /// Opens write-only on the registered stream with this handle.
    explicit CStreamDevice(std::uint32_t handle);

    /// The stream layer's code of the first failed write; errNone when all went out.
    int Error() const { return error_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::uint32_t handle_;
    int error_ = 0;
};
