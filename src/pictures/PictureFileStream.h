#pragma once
// A picture file written band by band as the rows are drawn, so that the
// picture never has to be whole in memory:
//
//   CPictureFileStream file;
//   SPictureResult r = file.Open(u"/out/grid.png", NPictureFormat::png, width, height);
//   while (r.Ok() && rows remain) r = file.Write(band);   // top to bottom
//   if (r.Ok()) r = file.Commit();
//
// As WritePictureFile: the file is written beside the target and renamed
// over it only when complete; a failure, or an object destroyed before
// Commit, leaves the old file (or none) and no temporary. BMP files are
// top-down here (see BmpWriter.h). JPEG at kJpegQuality.
//
// Any thread; the object belongs to one thread at a time.

#include "pictures/PictureFormat.h"
#include "pictures/PictureResult.h"
#include "pictures/PictureView.h"

#include <memory>
#include <string>

namespace Pictures {

class CPictureFileStream {
public:
    CPictureFileStream();
    ~CPictureFileStream();
    CPictureFileStream(const CPictureFileStream&) = delete;
    CPictureFileStream& operator=(const CPictureFileStream&) = delete;

    /// Checks the size against the format (tooLarge, badPicture below 1 x 1;
    /// nothing is created then), creates the temporary and writes the header.
    SPictureResult Open(const std::u16string& path, NPictureFormat format, int width, int height);
    /// Appends `rows` (the picture's width) below the rows before.
    SPictureResult Write(const SPictureView& rows);
    /// After the last row: the file's end, on disk, renamed over the target.
    SPictureResult Commit();

private:
    struct SOpen;
    SPictureResult Fail(SPictureResult result);

    std::unique_ptr<SOpen> open_;
};

}  // namespace Pictures
