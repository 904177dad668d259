// SPDX-License-Identifier: MIT
// The service's one worker thread.

#include "korvax/service/service_p.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <condition_variable>

namespace korvax::service {

// Holds the waiting jobs by key and runs them one at a time, the earliest due first. Submit, the
// waits and the loop share this state under one mutex, which the loop releases while a job runs.
// Each submission takes a new generation number, and a running job compares its own with the
// newest of its key to learn whether it is stale. The wake condition rouses the loop, and the idle
// condition tells waiters that nothing is left.
struct Worker::State {
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Job job;
        unsigned long generation;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<std::string, Pending> pending;
    std::map<std::string, unsigned long> latest; // key -> newest generation
    unsigned long generation = 0;
    bool running = false;
    bool stop = false;

    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (stop)
                return;
            // This is where running turns false, so it stays true between a finished job and one
            // still waiting out its delay.
            if (pending.empty()) {
                running = false;
                idle.notify_all();
                wake.wait(lock);
                continue;
            }
            auto next = pending.begin();
            for (auto it = pending.begin(); it != pending.end(); ++it)
                if (it->second.due < next->second.due)
                    next = it;
            if (std::chrono::steady_clock::now() < next->second.due) {
                // A Submit can end this wait early; the loop then chooses again, as the new job
                // may be due sooner.
                wake.wait_until(lock, next->second.due);
                continue;
            }
            // Key and job are moved out before the erase destroys the entry. A Submit of the same
            // key from here on adds a new entry and leaves the running job in place.
            const std::string key = next->first;
            Pending job = std::move(next->second);
            pending.erase(next);
            running = true;
            // The job must run unlocked: isCurrent takes this same mutex and would deadlock
            // otherwise.
            lock.unlock();
            auto isCurrent = [this, key, generation = job.generation] {
                std::lock_guard<std::mutex> guard(mutex);
                return latest[key] == generation;
            };
#if defined(__GLIBC__)
            // What the requests and messages since the last job freed goes
            // back too, before the analysis reaches its peak.
            malloc_trim(0);
#endif
            try {
                job.job(isCurrent);
            } catch (...) {
                // A failed job reports nothing; the worker goes on.
            }
            // An analysis frees far more than it keeps: what it held goes
            // back to the system, not only to malloc's free lists.
            job.job = nullptr;
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            lock.lock();
        }
    }
};

Worker::Worker()
    : m_state(std::make_shared<State>()),
      m_thread(std::make_unique<DeepStackThread>([state = m_state] { state->Loop(); }))
{
}

Worker::~Worker()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        // Set under the lock and followed by a notify, so a sleeping loop wakes, sees stop and
        // returns; without that, Join would not come back.
        m_state->stop = true;
        m_state->pending.clear();
    }
    m_state->wake.notify_all();
    m_thread->Join();
}

void Worker::Submit(const std::string &key, int delayMilliseconds, Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        const unsigned long generation = ++m_state->generation;
        m_state->latest[key] = generation;
        // Replacing the entry also restarts its delay: submitted at 0 and again at 150 with a
        // delay of 200, the job is due at 350.
        m_state->pending[key] = {std::chrono::steady_clock::now() +
                                     std::chrono::milliseconds(delayMilliseconds),
                                 std::move(job), generation};
        m_state->running = true;
    }
    m_state->wake.notify_all();
}

// Must not be called from inside a job, as running stays true until that job returns.
void Worker::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return !m_state->running && m_state->pending.empty(); });
}

bool Worker::WaitIdle(std::chrono::steady_clock::time_point deadline,
                      const std::function<bool()> &stop)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    auto idle = [this] { return !m_state->running && m_state->pending.empty(); };
    while (!idle()) {
        const auto now = std::chrono::steady_clock::now();
        // The stop callback runs with the mutex held, so it must not call back into this worker.
        // Nothing signals a change in its answer, hence the wait in steps of 5 milliseconds at
        // most.
        if (now >= deadline || (stop && stop()))
            return false;
        m_state->idle.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)), idle);
    }
    return true;
}

} // namespace korvax::service
