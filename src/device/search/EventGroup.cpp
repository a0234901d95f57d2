/*
 * Implements CEventGroup: every change to the event bits happens under one mutex, and Set and
 * Assign wake all waiters after releasing it, so each waiter rechecks its own mask against the new
 * state.
 */
#include "device/search/EventGroup.h"

namespace Device {

void CEventGroup::Set(unsigned mask)
{
    {
        std::lock_guard guard(lock_);
        state_ |= mask;
    }
    changed_.notify_all();
}

// No waiter waits for a bit to clear, so clearing wakes no one.
void CEventGroup::Reset(unsigned mask)
{
    std::lock_guard guard(lock_);
    state_ &= ~mask;
}

void CEventGroup::Assign(unsigned mask)
{
    {
        std::lock_guard guard(lock_);
        state_ = mask;
    }
    changed_.notify_all();
}

bool CEventGroup::IsSet(unsigned event) const
{
    std::lock_guard guard(lock_);
    return (state_ & event) != 0;
}

unsigned CEventGroup::WaitAny(unsigned mask, std::chrono::milliseconds timeout)
{
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, timeout, [&] { return (state_ & mask) != 0; });
    return state_ & mask;
}

unsigned CEventGroup::WaitAny(unsigned mask)
{
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return (state_ & mask) != 0; });
    return state_ & mask;
}

}  // namespace Device
