/*
 * Enforces the call order Begin, Rows repeated, End for any format, counts the rows written and
 * keeps the first failure. A derived format's WriteHeader, WriteRows and WriteEnd are reached only
 * with valid arguments and in that order. Once failure_ is set, every later call returns it
 * without touching the format.
 */
#include "pictures/RowEncoder.h"

namespace Pictures {

NPictureError CRowEncoderBase::Keep(NPictureError error)
{
    // Only the first failure is stored. Keep(none) changes nothing and returns none, so Begin and
    // End can pass success straight through it.
    if (failure_ == NPictureError::none) failure_ = error;
    return error;
}

NPictureError CRowEncoderBase::Begin()
{
    if (failure_ != NPictureError::none) return failure_;
    // A second Begin, or a picture below 1 × 1, gives badPicture and sticks, so the encoder cannot
    // be reused.
    if (state_ != NState::fresh || width_ < 1 || height_ < 1) return Keep(NPictureError::badPicture);
    // The state moves to begun before the header is written. A failed WriteHeader therefore leaves
    // begun, but failure_ stops every later call.
    state_ = NState::begun;
    return Keep(WriteHeader());
}

NPictureError CRowEncoderBase::Rows(const SPictureView& rows)
{
    if (failure_ != NPictureError::none) return failure_;
    // A band must be as wide as the picture, have non-negative height and a stride covering a full
    // row in its layout, and fit in the rows left. Example: with height 100 and 90 written, a
    // 20-row band is badPicture and nothing is written.
    if (state_ != NState::begun || rows.pixels == nullptr || rows.width != width_ || rows.height < 0 ||
        rows.stride < static_cast<std::ptrdiff_t>(rows.width) * BytesPerPixel(rows.layout) ||
        rows.height > height_ - written_)
        return Keep(NPictureError::badPicture);
    // An empty band is accepted without calling the format.
    if (rows.height == 0) return NPictureError::none;
    if (const NPictureError error = WriteRows(rows); error != NPictureError::none) return Keep(error);
    // Counted only after the format wrote the band. A failed band adds nothing, and failure_
    // blocks any retry anyway.
    written_ += rows.height;
    return NPictureError::none;
}

NPictureError CRowEncoderBase::End()
{
    if (failure_ != NPictureError::none) return failure_;
    // With height 100, End after 99 rows is badPicture and kept, so the file's end is never
    // written.
    if (state_ != NState::begun || written_ != height_) return Keep(NPictureError::badPicture);
    state_ = NState::ended;
    return Keep(WriteEnd());
}

}  // namespace Pictures
