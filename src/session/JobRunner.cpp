#include "session/JobRunner.h"

CJobRunner::~CJobRunner()
{
    *alive_ = false;
    cancel_.Cancel();
    if (worker_.joinable()) worker_.join();
}

void CJobRunner::Start(std::function<void()> body)
{
    if (worker_.joinable()) worker_.join();
    running_ = true;
    worker_ = std::thread(std::move(body));
}

void CJobRunner::Join()
{
    // The worker posted the resumption as its last step: it ends at once.
    if (worker_.joinable()) worker_.join();
    running_ = false;
}
