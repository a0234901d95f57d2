/*
 * Holds one process-wide trace sink as a shared pointer under a mutex; an atomic flag lets
 * TraceBytes return without locking while none is installed.
 */
#include "device/protocol/Trace.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Device {
namespace {

std::atomic<bool> installed{false};
std::mutex sinkLock;
std::shared_ptr<const TraceSink> current;

}  // namespace

void SetTraceSink(TraceSink sink)
{
    std::lock_guard guard(sinkLock);
    current = sink ? std::make_shared<const TraceSink>(std::move(sink)) : nullptr;
    installed = current != nullptr;
}

void TraceBytes(std::u16string_view line, NTraceDirection direction, std::span<const std::uint8_t> bytes)
{
    if (!installed.load(std::memory_order_relaxed) || bytes.empty()) return;
    std::shared_ptr<const TraceSink> sink;
    {
        std::lock_guard guard(sinkLock);
        // The copy keeps a sink that is replaced meanwhile alive until this call ends, and lets
        // the sink run outside the lock.
        sink = current;
    }
    if (sink) (*sink)(line, direction, bytes);
}

}  // namespace Device
