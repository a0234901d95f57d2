#pragma once
// CPackPipeline: the helper threads of one add. They prepare the entries
// block by block (pack each object, make its texts), a few blocks ahead of
// the thread that stores them, which takes the blocks in order.
//
// Threads: as many helpers as the machine runs threads at once (at least
// one), started by the constructor and joined by the destructor, which
// first tells them to stop: an add that fails or is cancelled leaves no
// thread behind. A helper never runs more than kAhead blocks ahead of the
// storing thread, so memory holds a few blocks, not the whole add.
// Next() is called by the one storing thread.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Archive {

template <class TItem>
class CPackPipeline {
public:
    using FPrepare = std::function<TItem(std::size_t index)>;

    static constexpr std::size_t kBlock = 256;
    static constexpr std::size_t kAhead = 4;

    /// Prepares items 0..count-1 with `prepare` (called on the helpers,
    /// each index once).
    CPackPipeline(std::size_t count, FPrepare prepare)
        : count_(count), prepare_(std::move(prepare)), blocks_((count + kBlock - 1) / kBlock)
    {
        const std::size_t helpers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
        try {
            for (std::size_t h = 0; h < std::min(helpers, blocks_.size()); ++h)
                threads_.emplace_back([this] { Help(); });
        } catch (...) {
            StopHelpers();  // a thread that could not start: those that did end first
            throw;
        }
    }
    ~CPackPipeline() { StopHelpers(); }
    CPackPipeline(const CPackPipeline&) = delete;
    CPackPipeline& operator=(const CPackPipeline&) = delete;

    /// The next block, in order, once it is prepared; empty after the last.
    /// Rethrows what preparing it threw.
    std::vector<TItem> Next()
    {
        std::unique_lock lock(mutex_);
        if (taken_ >= blocks_.size()) return {};
        SBlock& block = blocks_[taken_];
        changed_.wait(lock, [&] { return block.ready; });
        ++taken_;
        changed_.notify_all();  // a helper may go on ahead now
        if (block.failure) std::rethrow_exception(block.failure);
        return std::move(block.items);
    }

private:
    struct SBlock {
        std::vector<TItem> items;
        std::exception_ptr failure;
        bool ready = false;
    };

    void StopHelpers() noexcept
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Help()
    {
        for (;;) {
            std::size_t b = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= blocks_.size() || next_ < taken_ + kAhead; });
                if (stop_ || next_ >= blocks_.size()) return;
                b = next_++;
            }
            std::vector<TItem> items;
            std::exception_ptr failure;
            try {
                const std::size_t first = b * kBlock;
                const std::size_t last = std::min(count_, first + kBlock);
                items.reserve(last - first);
                for (std::size_t i = first; i < last; ++i) items.push_back(prepare_(i));
            } catch (...) {
                failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex_);
                blocks_[b].items = std::move(items);
                blocks_[b].failure = failure;
                blocks_[b].ready = true;
            }
            changed_.notify_all();
        }
    }

    const std::size_t count_;
    const FPrepare prepare_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SBlock> blocks_;
    std::size_t next_ = 0;   // the next block a helper takes
    std::size_t taken_ = 0;  // blocks handed to the storing thread
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace Archive
