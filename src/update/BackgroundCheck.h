#pragma once
// CBackgroundCheck: runs one update check at a time on a thread of its
// own. Before a new check starts, the previous one gets a grace period to
// finish; then it is asked to stop through its abort flag (every server
// operation watches it) and joined. No thread is ever killed or left
// running detached, so a check never outlives what it reports to.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Update {

class CBackgroundCheck {
public:
    /// The work of one check; it should return soon after `abort` turns true.
    using Job = std::function<void(const std::atomic<bool>& abort)>;

    CBackgroundCheck() = default;
    ~CBackgroundCheck() { Stop(); }
    CBackgroundCheck(const CBackgroundCheck&) = delete;
    CBackgroundCheck& operator=(const CBackgroundCheck&) = delete;

    /// Waits up to `grace` for a running check, stops it when it is still
    /// running, then starts `job`. Call from the owning thread only.
    void Start(Job job, std::chrono::milliseconds grace = std::chrono::seconds(3));
    /// Asks a running check to stop and waits for it.
    void Stop();
    /// Asks a running check to stop and returns at once; its end comes as
    /// it would otherwise (a user-interface thread must not wait for it).
    void RequestStop();
    /// True while a started check has not finished.
    bool IsRunning() const;

private:
    struct State {
        std::atomic<bool> abort{false};
        mutable std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };

    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace Update
