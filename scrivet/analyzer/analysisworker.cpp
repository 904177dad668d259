// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/analyzer/analysisworker.h"

#include "korvax/base/platform.h"
#include "scrivet/analyzer/heldanalysis.h"

#include <QMetaObject>
#include <QPointer>

#include <condition_variable>
#include <mutex>
#include <optional>

// What the two threads hand each other, under its own mutex.
struct CAnalysisWorker::Shared
{
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<AI_AnalysisRequest> request;
    std::vector<AI_VocabularyAddition> vocabulary;
    bool released = false;
    bool stop = false;
};

// Loading and destroying a strategy go as deep as its chain of loaded files
// and its nesting: the thread's stack is a deep one, as the language
// service's worker's is.
class CAnalysisWorker::Thread
{
public:
    Thread(std::shared_ptr<Shared> shared, CAnalysisWorker *owner)
        : m_shared(std::move(shared))
        , m_owner(owner)
        , m_thread([this] { run(); })
    {
    }

private:
    void run()
    {
        for (;;) {
            AI_AnalysisRequest request;
            std::vector<AI_VocabularyAddition> vocabulary;
            {
                std::unique_lock<std::mutex> lock(m_shared->mutex);
                m_shared->wake.wait(lock, [this] { return m_shared->stop || m_shared->request; });
                if (m_shared->stop)
                    return;
                request = std::move(*m_shared->request);
                m_shared->request.reset();
                vocabulary = std::move(m_shared->vocabulary);
                m_shared->vocabulary.clear();
            }
            analyse(std::move(request), vocabulary);
            QMetaObject::invokeMethod(m_owner, &CAnalysisWorker::ended, Qt::QueuedConnection);
        }
    }

    // One run, from its preparation until it has ended and the vocabulary
    // additions are gone again; they stay registered while the results are
    // shown, until the interface thread releases them.
    void analyse(AI_AnalysisRequest request, const std::vector<AI_VocabularyAddition> &vocabulary)
    {
        // The status text follows the refusals of the preparation.
        auto prepared = [this] {
            QMetaObject::invokeMethod(m_owner, &CAnalysisWorker::prepared, Qt::QueuedConnection);
        };
        RunHeldAnalysis(std::move(request), vocabulary, prepared, [this](AI_CAnalysisRun &run) {
            QMetaObject::invokeMethod(m_owner, [owner = m_owner, pointer = &run] {
                owner->deliver(pointer);
            }, Qt::QueuedConnection);
            std::unique_lock<std::mutex> lock(m_shared->mutex);
            m_shared->wake.wait(lock, [this] { return m_shared->stop || m_shared->released; });
            m_shared->released = false;
        });
    }

private:
    std::shared_ptr<Shared> m_shared;
    CAnalysisWorker *m_owner;
    // Last: it starts once the rest is made, and is waited for first.
    korvax::DeepStackThread m_thread;
};

CAnalysisWorker::CAnalysisWorker(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
    , m_thread(std::make_unique<Thread>(m_shared, this))
{
}

CAnalysisWorker::~CAnalysisWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
    m_thread.reset();
}

bool CAnalysisWorker::start(AI_AnalysisRequest request, std::vector<AI_VocabularyAddition> vocabulary)
{
    if (m_active)
        return false;
    m_active = true;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->request = std::move(request);
        m_shared->vocabulary = std::move(vocabulary);
    }
    m_shared->wake.notify_all();
    return true;
}

void CAnalysisWorker::deliver(AI_CAnalysisRun *run)
{
    m_analysed = run;
    emit analysed();
}

void CAnalysisWorker::release()
{
    if (!m_analysed)
        return;
    m_analysed = nullptr;
    // A new start is accepted from here on, even before ended; its request waits until the worker
    // returns to the top of its loop.
    m_active = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->released = true;
    }
    m_shared->wake.notify_all();
}
