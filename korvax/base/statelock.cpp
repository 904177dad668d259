// SPDX-License-Identifier: MIT
#include "korvax/base/statelock.h"

#include <mutex>

namespace korvax {

namespace {

// Holds the one process-wide recursive mutex, built on first use, that StateLock locks and unlocks
// over its lifetime.
std::recursive_mutex &StateMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

StateLock::StateLock()
{
    StateMutex().lock();
}

StateLock::~StateLock()
{
    StateMutex().unlock();
}

} // namespace korvax
