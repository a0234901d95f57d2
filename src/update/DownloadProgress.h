#pragma once
// CDownloadProgress: the progress of an installer download as the user
// sees it. The file is taken in pieces of size / 10000 bytes; after each
// piece the bar shows received / size x 100 (truncated) and the text
// "%s MB downloaded" with received / 1048576 as "%0.2f". Each is passed on
// only when it changes.

#include <cstdint>
#include <functional>
#include <string>

namespace Update {

class CDownloadProgress {
public:
    using PercentSink = std::function<void(int percent)>;
    using TextSink = std::function<void(const std::u16string& text)>;

    /// size: the file's size in bytes (0 or more).
    CDownloadProgress(std::int64_t size, PercentSink percent, TextSink text);

    /// Shows the start: bar 0, text "0".
    void Begin();
    /// Counts bytes that arrived; false (nothing counted) when they would
    /// go past the size.
    bool Add(std::int64_t bytes);

    std::int64_t Received() const { return received_; }
    std::int64_t Size() const { return size_; }
    std::int64_t PieceSize() const { return piece_; }
    bool Complete() const { return received_ == size_; }

private:
    void PieceDone();
    void SetPercent(int percent);
    void SetText(std::u16string text);

    std::int64_t size_;
    std::int64_t piece_;
    std::int64_t received_ = 0;
    std::int64_t inPiece_ = 0;
    int percent_ = -1;
    std::u16string text_;
    bool hasText_ = false;
    PercentSink percentSink_;
    TextSink textSink_;
};

}  // namespace Update
