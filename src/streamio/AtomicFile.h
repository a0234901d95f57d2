#pragma once
// Writing a file beside its target and renaming it over the target, so that
// a failed write keeps the old file and no reader sees half a file.
//
//   CAtomicFile file(path);                       // a fresh temporary beside path
//   CZVArchive ar(file.GetHandle(), CZVArchive::modeStore);
//   ...; ar.Close();
//   file.Commit();                                // on disk, then renamed over path
//
// A target that is a device or a pipe (/dev/null, a terminal) is written
// to directly: there is no file to replace.
//
// Temporaries are named "TARGET.~PID-N.tmp". A save that was killed before
// its rename leaves one behind; the next save of the same target removes
// those whose process no longer runs (never one of a live process).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace StreamIO {

class CAtomicFile {
public:
    /// When target is a symbolic link the file it names is saved and the
    /// link stays (a dangling link or a loop throws). Removes the stale
    /// temporaries of the target, then creates a new temporary beside it,
    /// read and write. Each name is created new: whatever already lies there
    /// (a link included) is left alone and the next name is tried. When the
    /// target is a regular file the temporary takes its permission bits
    /// before anything is written. Throws CFileException.
    explicit CAtomicFile(std::u16string target);
    /// Removes the temporary unless it was committed.
    ~CAtomicFile();
    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    /// The temporary's stream handle; a writer (an archive) may close it.
    std::uint32_t GetHandle() const;
    const std::u16string& GetTemporaryName() const { return temporary_; }
    /// The file that Commit replaces: the target, or the file its link names.
    const std::u16string& GetTargetName() const { return target_; }

    /// Closes the stream (which puts the data on disk), renames the temporary
    /// over the target and syncs the folder (best effort). Throws CFileException.
    void Commit();

    /// The temporary name of the given attempt of this process, beside target.
    static std::u16string TemporaryName(const std::u16string& target, int attempt);
    /// The temporary name of the given attempt of process `pid`, beside target.
    static std::u16string TemporaryName(const std::u16string& target, int pid, int attempt);

    /// Removes the temporaries of `target` left by processes that no longer
    /// run: regular files whose names are exactly what TemporaryName gives
    /// for that target. Best effort; returns how many were removed.
    static int RemoveStaleTemporaries(const std::u16string& target);
    /// The same for every target in `folder` whose name ends in `targetSuffix`.
    static int RemoveStaleTemporariesIn(const std::filesystem::path& folder, std::string_view targetSuffix);

private:
    class CStream;

    std::u16string target_;
    std::u16string temporary_;
    std::unique_ptr<CStream> stream_;
    bool committed_ = false;
    bool direct_ = false;  // the target is a device or a pipe: written to, not replaced
};

/// Writes `bytes` as the whole file `target` through a CAtomicFile: the old
/// file stays until the new one is complete. Throws CFileException.
void WriteFileAtomically(const std::u16string& target, std::string_view bytes);

}  // namespace StreamIO
