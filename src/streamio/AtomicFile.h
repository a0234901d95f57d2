#pragma once
// Writing a file beside its target and renaming it over the target, so that
// a failed write keeps the old file and no reader sees half a file.
//
//   CAtomicFile file(path);                       // a fresh temporary beside path
//   CZVArchive ar(file.GetHandle(), CZVArchive::modeStore);
//   ...; ar.Close();
//   file.Commit();                                // on disk, then renamed over path

#include <cstdint>
#include <memory>
#include <string>

namespace StreamIO {

class CAtomicFile {
public:
    /// Creates a new temporary beside target, read and write. Each name is
    /// created new: whatever already lies there (a link included) is left
    /// alone and the next name is tried. When target is a regular file the
    /// temporary takes its permission bits before anything is written.
    /// Throws CFileException.
    explicit CAtomicFile(std::u16string target);
    /// Removes the temporary unless it was committed.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    /// The temporary's stream handle; a writer (an archive) may close it.
    std::uint32_t GetHandle() const;
    const std::u16string& GetTemporaryName() const { return temporary_; }

    /// Closes the stream (which puts the data on disk), renames the temporary
    /// over the target and syncs the folder (best effort). Throws CFileException.
    void Commit();

    /// The temporary name of the given attempt, beside target.
    static std::u16string TemporaryName(const std::u16string& target, int attempt);

private:
    class CStream;

    std::u16string target_;
    std::u16string temporary_;
    std::unique_ptr<CStream> stream_;
    bool committed_ = false;
};

}  // namespace StreamIO
