/*
 * Reads a file's stat fields into an SFileStamp; a failed stat gives the default stamp, whose
 * exists is false.
 */
#include "base/FileStamp.h"

#include <sys/stat.h>

SFileStamp FileStampOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}
