// SPDX-License-Identifier: MIT
#ifndef KORVAX_SERVICE_WORKER_P_H
#define KORVAX_SERVICE_WORKER_P_H

// The worker thread that runs the analyses (worker.cpp). Not part of the
// library's interface.

#include "korvax/base/platform.h"
#include "korvax/service/service.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace korvax::service {

// One thread that runs jobs one at a time, with a stack deep enough for the
// deepest strategy. A job waits its delay first; a newer job of the same key
// replaces one still waiting, and tells one already running that it is
// stale (its result is not to be used).
class Worker {
public:
    using Job = std::function<void(const std::function<bool()> &isCurrent)>;
    Worker();
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;
    // Lets the running job finish, drops the waiting ones.
    ~Worker();
    void Submit(const std::string &key, int delayMilliseconds, Job job);
    // Until nothing waits or runs.
    void WaitIdle();
    // The same until the deadline or until stop says so; true when idle.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline, const std::function<bool()> &stop);

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<DeepStackThread> m_thread;
};

} // namespace korvax::service

#endif
