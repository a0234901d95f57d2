#pragma once
// The picture file formats and how a file name chooses one.

#include <optional>
#include <string_view>

namespace Pictures {

enum class NPictureFormat { bmp, png, jpeg };

/// JPEG files are written at this quality (0..100).
inline constexpr int kJpegQuality = 90;

/// The format named by a path's last four characters, ".bmp", ".png" or
/// ".jpg" in any case; none for another ending or a path of five characters
/// or fewer (nothing but an extension and one letter).
std::optional<NPictureFormat> PictureFormatFromPath(std::u16string_view path);

}  // namespace Pictures
