/*
 * A registration holds its token and an id into actions_; Unregister erases under lock_, the lock
 * Cancel holds while running actions, so an unregistered action is not running.
 */
#include "base/CancelToken.h"

CCancelToken::CRegistration::CRegistration(CRegistration&& other) noexcept
    : token_(other.token_), id_(other.id_)
{
    // The moved-from registration no longer unregisters when destroyed.
    other.token_ = nullptr;
}

CCancelToken::CRegistration& CCancelToken::CRegistration::operator=(CRegistration&& other) noexcept
{
    if (this != &other) {
        Reset();
        token_ = other.token_;
        id_ = other.id_;
        other.token_ = nullptr;
    }
    return *this;
}

void CCancelToken::CRegistration::Reset()
{
    if (token_) token_->Unregister(id_);
    token_ = nullptr;
}

void CCancelToken::Cancel()
{
    cancelled_ = true;
    std::lock_guard guard(lock_);
    for (auto& [id, action] : actions_) action();
}

CCancelToken::CRegistration CCancelToken::OnCancel(std::function<void()> action)
{
    std::lock_guard guard(lock_);
    // A late registration runs its action at once, still under the lock.
    if (cancelled_) action();
    const int id = nextId_++;
    actions_.emplace(id, std::move(action));
    return CRegistration(this, id);
}

void CCancelToken::Unregister(int id)
{
    std::lock_guard guard(lock_);
    actions_.erase(id);
}
