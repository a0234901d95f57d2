/*
 * Chooses a picture format from the last four characters of a file path, compared without regard
 * to case.
 */
#include "pictures/PictureFormat.h"

#include "base/Text.h"

namespace Pictures {

std::optional<NPictureFormat> PictureFormatFromPath(std::u16string_view path)
{
    // A path of five or fewer characters is refused: "a.png" (5) gives none, while "ab.png" (6)
    // gives png. A ".jpeg" ending matches none of the three.
    if (path.size() <= 5) return std::nullopt;
    const std::u16string_view ending = path.substr(path.size() - 4);
    if (Text::EqualsNoCase(ending, u".bmp")) return NPictureFormat::bmp;
    if (Text::EqualsNoCase(ending, u".png")) return NPictureFormat::png;
    if (Text::EqualsNoCase(ending, u".jpg")) return NPictureFormat::jpeg;
    return std::nullopt;
}

}  // namespace Pictures
