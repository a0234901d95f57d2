#pragma once
// What writing a picture came to: an error kind and, for file failures, the
// Windows error code of the stream layer (see streamio/ErrorCodes.h).

namespace Pictures {

enum class NPictureError {
    none,
    badPicture,  // no pixels, a size below 1 x 1 or rows shorter than the width
    tooLarge,    // beyond what the format (or a file of the stream layer) holds
    encoding,    // the encoder failed (out of memory included)
    file,        // the file could not be created, written or put in place
};

struct SPictureResult {
    NPictureError error = NPictureError::none;
    int fileError = 0;  // with NPictureError::file: the stream layer's code

    bool Ok() const { return error == NPictureError::none; }
};

}  // namespace Pictures
