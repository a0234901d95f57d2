/*
 * Writes one picture file band by band without holding the whole picture in memory. Open checks
 * the size against the format, creates an atomic file with a buffered sink on its handle and the
 * format's row encoder, and writes the header. Write hands each band to that encoder, and Commit
 * writes the file's end, flushes the sink and commits the file. Everything an open file needs
 * lives in the one SOpen that open_ holds. Every failure passes through Fail, which drops it, so
 * the temporary is removed, and later Write or Commit calls return badPicture until Open is called
 * again.
 */
#include "pictures/PictureFileStream.h"

#include "pictures/BmpWriter.h"
#include "pictures/JpegWriter.h"
#include "pictures/PictureLimits.h"
#include "pictures/PngWriter.h"
#include "pictures/StreamSink.h"
#include "streamio/AtomicFile.h"
#include "streamio/ErrorCodes.h"
#include "streamio/FileException.h"

#include <new>

namespace Pictures {

// Members are built in declaration order, so the file exists before the sink takes its handle.
// They are destroyed in reverse, so the encoder goes first, while the sink and file it writes to
// are still alive.
struct CPictureFileStream::SOpen {
    explicit SOpen(const std::u16string& path) : file(path), sink(file.GetHandle()) {}

    StreamIO::CAtomicFile file;  // removes its temporary unless committed
    CStreamSink sink;
    std::unique_ptr<IRowEncoder> encoder;
};

CPictureFileStream::CPictureFileStream() = default;
CPictureFileStream::~CPictureFileStream() = default;

// An encoder that reports file only because its sink refused a write carries no code, and neither
// does Commit's failed Flush. This picks up the sink's kept error, so the caller still gets a
// stream layer code. An explicit code from a CFileException is left as it is.
SPictureResult CPictureFileStream::Fail(SPictureResult result)
{
    // A sink failure is the file's; its code says why.
    if (result.error == NPictureError::file && result.fileError == 0 && open_) result.fileError = open_->sink.Error();
    open_.reset();
    return result;
}

SPictureResult CPictureFileStream::Open(const std::u16string& path, NPictureFormat format, int width, int height)
{
    // Calling Open again discards an uncommitted earlier file, whose temporary is removed, even
    // when the new size check then fails.
    open_.reset();
    const SSizeCheck size = CheckFormatSize(format, width, height);
    // A side below 1, such as 0 × 10, gives badPicture. A side past the format's limit, such as a
    // JPEG wider than kJpegMaxSide, gives tooLarge. Neither case creates a file.
    if (size.limit == NSizeLimit::empty) return {NPictureError::badPicture};
    if (!size.Ok()) return {NPictureError::tooLarge};
    // An empty name would put the temporary into the working folder.
    if (path.empty()) return {NPictureError::file, StreamIO::errInvalidName};
    try {
        // Creating the atomic file may throw CFileException, which is caught below, so a path that
        // cannot be created comes back as a file error with its code.
        open_ = std::make_unique<SOpen>(path);
        switch (format) {
        case NPictureFormat::bmp: open_->encoder = MakeBmpRowEncoder(width, height, open_->sink); break;
        case NPictureFormat::png: open_->encoder = MakePngRowEncoder(width, height, open_->sink); break;
        case NPictureFormat::jpeg:
            open_->encoder = MakeJpegRowEncoder(width, height, open_->sink, kJpegQuality);
            break;
        }
        // A header that cannot be encoded or written drops the open state here, so no temporary is
        // left behind.
        if (const NPictureError error = open_->encoder->Begin(); error != NPictureError::none) return Fail({error});
    } catch (const StreamIO::CFileException& e) {
        return Fail({NPictureError::file, e.GetError()});
    } catch (const std::bad_alloc&) {
        // Running out of memory in any step, including the sink's 1 MiB buffer reserve, is
        // reported as encoding, not as a file error.
        return Fail({NPictureError::encoding});
    }
    return {};
}

SPictureResult CPictureFileStream::Write(const SPictureView& rows)
{
    // open_ is empty before Open, after any failure and after Commit, so a band given then is
    // refused.
    if (!open_) return {NPictureError::badPicture};
    try {
        // The encoder checks the band's width, stride and row count against the picture, and
        // rejects a band that would pass the height with badPicture before anything is written.
        if (const NPictureError error = open_->encoder->Rows(rows); error != NPictureError::none) return Fail({error});
    } catch (const std::bad_alloc&) {
        return Fail({NPictureError::encoding});
    }
    return {};
}

SPictureResult CPictureFileStream::Commit()
{
    if (!open_) return {NPictureError::badPicture};
    try {
        // End fails with badPicture when fewer rows than the height were written, and the file is
        // then discarded.
        if (const NPictureError error = open_->encoder->End(); error != NPictureError::none) return Fail({error});
        // Up to 1 MiB of encoded bytes can still sit in the sink's buffer. The flush must come
        // before the commit, or the renamed file would be cut short.
        if (!open_->sink.Flush()) return Fail({NPictureError::file});
        open_->file.Commit();
    } catch (const StreamIO::CFileException& e) {
        return Fail({NPictureError::file, e.GetError()});
    } catch (const std::bad_alloc&) {
        return Fail({NPictureError::encoding});
    }
    // By now the file has been committed, so destroying it here removes nothing, and a second
    // Commit returns badPicture.
    open_.reset();
    return {};
}

}  // namespace Pictures
