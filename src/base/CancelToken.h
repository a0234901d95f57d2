#pragma once
// CCancelToken: how one thread asks work on another thread to stop. The
// worker polls IsCancelled between steps; an action registered with
// OnCancel reaches a step that is waiting right now (it ends a pending
// read on a serial port, for example).
//
//   CCancelToken token;
//   auto hook = token.OnCancel([&] { port.AbortWaiting(); });  // worker
//   token.Cancel();                                              // any thread
//
// Any thread. An action runs under the token's lock, so once the
// registration is gone (its destructor returned) the action is not running
// and never runs again: what it touches may then be destroyed.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

class CCancelToken {
public:
    class CRegistration {
    public:
        CRegistration() = default;
        ~CRegistration() { Reset(); }
        CRegistration(CRegistration&& other) noexcept;
        CRegistration& operator=(CRegistration&& other) noexcept;
        CRegistration(const CRegistration&) = delete;
        CRegistration& operator=(const CRegistration&) = delete;
        /// Unregisters now; waits for the action when it runs right now.
        void Reset();

    private:
        friend class CCancelToken;
        CRegistration(CCancelToken* token, int id) : token_(token), id_(id) {}
        CCancelToken* token_ = nullptr;
        int id_ = 0;
    };

    CCancelToken() = default;
    CCancelToken(const CCancelToken&) = delete;
    CCancelToken& operator=(const CCancelToken&) = delete;

    /// Sets the flag and runs every registered action once.
    void Cancel();
    bool IsCancelled() const { return cancelled_.load(); }
    /// Clears the flag for the next piece of work (no action is run).
    void Reset() { cancelled_ = false; }

    /// Registers `action` for Cancel; runs it at once when the token is
    /// cancelled already. The registration must not outlive the token.
    [[nodiscard]] CRegistration OnCancel(std::function<void()> action);

private:
    void Unregister(int id);

    std::atomic<bool> cancelled_{false};
    std::mutex lock_;  // actions_, nextId_
    std::map<int, std::function<void()>> actions_;
    int nextId_ = 1;
};
