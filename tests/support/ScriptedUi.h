/*
 * Stands in for the document's dialogs. Tests fill the public queues with answers before the code
 * under test runs. Each Ask or Offer call records its text or arguments and pops the front answer.
 * When a queue is empty, questions fall back to a fixed answer, paths fall back to no path, and
 * retry offers fall back to the base class.
 */
#pragma once
// A document UI with scripted answers that records what it was asked.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DocumentUi.h"

namespace testsupport {

class ScriptedUi : public IDocumentUi {
public:
    int AskYesNoCancel(const std::u16string& text) override
    {
        questions.push_back(text);
        return Next(yesNoCancel, ynCancel);
    }
    void ShowMessage(const std::u16string& text, NMessageKind) override { messages.push_back(text); }
    /// Told as a message unless `retries` holds an answer; `beforeRetry`
    /// acts first (a cable put back).
    bool OfferRetry(const std::u16string& text) override
    {
        // Without a scripted answer, the offer is not recorded in retryOffers and beforeRetry does
        // not run.
        if (retries.empty()) return IDocumentUi::OfferRetry(text);
        retryOffers.push_back(text);
        const bool again = retries.front();
        retries.pop_front();
        // beforeRetry runs only when the answer is to retry, just before the caller tries again.
        if (again && beforeRetry) beforeRetry();
        return again;
    }
    int AskSynchronize(int total, int newOnly) override
    {
        syncAsked.push_back({total, newOnly});
        return Next(synchronize, answerCancel);
    }
    std::optional<std::u16string> AskOpenPath() override { return NextPath(openPaths); }
    std::optional<std::u16string> AskSavePath(const std::u16string& initial) override
    {
        saveInitialNames.push_back(initial);
        return NextPath(savePaths);
    }

    std::deque<int> yesNoCancel;
    std::deque<bool> retries;
    std::function<void()> beforeRetry;
    std::vector<std::u16string> retryOffers;
    std::deque<int> synchronize;
    std::deque<std::optional<std::u16string>> openPaths;
    std::deque<std::optional<std::u16string>> savePaths;

    std::vector<std::u16string> questions;
    std::vector<std::u16string> messages;
    std::vector<std::pair<int, int>> syncAsked;
    std::vector<std::u16string> saveInitialNames;

private:
    // With yesNoCancel empty, AskYesNoCancel returns ynCancel. With yesNoCancel holding {1}, it
    // returns 1 and leaves the queue empty.
    static int Next(std::deque<int>& q, int fallback)
    {
        if (q.empty()) return fallback;
        const int v = q.front();
        q.pop_front();
        return v;
    }
    static std::optional<std::u16string> NextPath(std::deque<std::optional<std::u16string>>& q)
    {
        // An empty queue and a queued nullopt both give the caller nullopt.
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

}  // namespace testsupport
