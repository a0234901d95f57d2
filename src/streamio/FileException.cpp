/*
 * Builds the exception's code, stream name and UTF-8 what() text once, at construction.
 */
#include "streamio/FileException.h"

#include "base/Text.h"

namespace StreamIO {

CFileException::CFileException(int error, std::u16string_view name)
    : error_(error), name_(name),
      what_("stream error " + std::to_string(error) + ": " + Text::ToUtf8(name))
{
}

}  // namespace StreamIO
