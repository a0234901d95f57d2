/*
 * Turns received byte counts into progress updates: Add splits the bytes into pieces of piece_
 * bytes, and each finished piece, or the final byte, calls PieceDone to recompute the megabyte
 * text and the truncated percentage. SetPercent and SetText pass a value on only when it differs
 * from the last one, and percent_ = -1 and hasText_ let the first values through.
 */
#include "update/DownloadProgress.h"

#include <algorithm>

#include "base/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace Update {
namespace {

constexpr std::int64_t kPieces = 10000;

}  // namespace

CDownloadProgress::CDownloadProgress(std::int64_t size, PercentSink percent, TextSink text)
    : size_(std::max<std::int64_t>(size, 0)),
      // Files below 10000 bytes would make empty pieces; they go a byte at a time.
      piece_(std::max<std::int64_t>(size_ / kPieces, 1)),
      percentSink_(std::move(percent)),
      textSink_(std::move(text))
{
}

void CDownloadProgress::Begin()
{
    SetText(u"0");
    SetPercent(0);
}

bool CDownloadProgress::Add(std::int64_t bytes)
{
    if (bytes < 0 || bytes > size_ - received_) return false;
    while (bytes > 0) {
        // Example: size 25001 gives piece 2; Add(5) finishes two pieces and leaves one byte in the
        // next, and the 25001st byte ends a short last piece through received_ == size_.
        const std::int64_t take = std::min(bytes, piece_ - inPiece_);
        received_ += take;
        inPiece_ += take;
        bytes -= take;
        if (inPiece_ == piece_ || received_ == size_) PieceDone();
    }
    if (size_ == 0) PieceDone();
    return true;
}

void CDownloadProgress::PieceDone()
{
    inPiece_ = 0;
    const double megabytes = static_cast<double>(received_) / 1048576.0;
    SetText(Text::Format(Strings::Load(StringId::megabytesDownloaded), {Text::Format(u"%0.2f", {megabytes})}));
    SetPercent(size_ == 0 ? 100 : static_cast<int>(received_ * 100 / size_));
}

void CDownloadProgress::SetPercent(int percent)
{
    if (percent == percent_) return;
    percent_ = percent;
    if (percentSink_) percentSink_(percent);
}

void CDownloadProgress::SetText(std::u16string text)
{
    if (hasText_ && text == text_) return;
    text_ = std::move(text);
    hasText_ = true;
    if (textSink_) textSink_(text_);
}

}  // namespace Update
