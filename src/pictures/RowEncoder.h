#pragma once
// A picture encoded row by row: the header, then the rows top to bottom in
// bands of any height as they are drawn, then the end. An encoder holds a
// few rows at most, so a picture far larger than memory can be written.
//
//   std::unique_ptr<IRowEncoder> png = MakePngRowEncoder(width, height, sink);
//   png->Begin();
//   for (each band) png->Rows(band);   // views of `width` pixels, any layout
//   png->End();
//
// Each call returns none or the failure (file: the sink failed); after a
// failure the encoder does nothing more and returns that failure again.
// Any thread; one encoder belongs to one thread at a time.

#include "pictures/PictureResult.h"
#include "pictures/PictureView.h"

namespace Pictures {

class IRowEncoder {
public:
    virtual ~IRowEncoder() = default;
    /// Writes the header. Once, first.
    virtual NPictureError Begin() = 0;
    /// Appends the rows of `rows`, whose width is the picture's; together
    /// with the rows before they may not pass the picture's height
    /// (badPicture, nothing written).
    virtual NPictureError Rows(const SPictureView& rows) = 0;
    /// After the last row: the end of the file. Fewer rows than the height
    /// is badPicture.
    virtual NPictureError End() = 0;
};

/// The order of the calls, the rows counted and the first failure kept;
/// a format writes only what it is handed in order.
class CRowEncoderBase : public IRowEncoder {
public:
    CRowEncoderBase(int width, int height) : width_(width), height_(height) {}
    NPictureError Begin() final;
    NPictureError Rows(const SPictureView& rows) final;
    NPictureError End() final;
    int RowsWritten() const { return written_; }

protected:
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual NPictureError WriteHeader() = 0;
    /// `rows` is valid, as wide as the picture and fits below the rows before.
    virtual NPictureError WriteRows(const SPictureView& rows) = 0;
    virtual NPictureError WriteEnd() = 0;

private:
    NPictureError Keep(NPictureError error);

    enum class NState { fresh, begun, ended };
    int width_;
    int height_;
    int written_ = 0;
    NState state_ = NState::fresh;
    NPictureError failure_ = NPictureError::none;
};

}  // namespace Pictures
