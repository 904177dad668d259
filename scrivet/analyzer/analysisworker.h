// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_ANALYSISWORKER_H
#define SCRIVET_ANALYZER_ANALYSISWORKER_H

#include "korvax/strategy/analysisrun.h"
#include "korvax/symbols/symbols.h"

#include <QObject>

#include <memory>
#include <vector>

// Runs the Analyze command's analyses off the interface thread, one at a
// time, on one thread of its own. The library's tables are process-wide, so
// a run holds the library's lock from the moment it is prepared until it
// has ended: no other analysis (the language service's included) runs in
// between, and the strategy and its constants stay as they are while the
// interface thread reads them (the results sheet), which it therefore does
// without taking the lock. The run ends on this thread, where it began.
// Owns the thread and the run.
class CAnalysisWorker : public QObject
{
    Q_OBJECT

public:
    explicit CAnalysisWorker(QObject *parent = nullptr);
    // Ends a run that is still held and stops the thread, after the
    // analysis it may be running.
    ~CAnalysisWorker() override;

    // Starts the analysis of request, with the vocabulary additions
    // registered for the run (from before it is prepared until after it
    // ends); false (and nothing started) while an earlier run is still
    // active.
    bool start(AI_AnalysisRequest request, std::vector<AI_VocabularyAddition> vocabulary = {});
    // From start until release.
    bool isActive() const { return m_active; }
    // The analysed run, between analysed() and release(); null otherwise.
    // Only the interface thread reads it then, the worker waits meanwhile.
    AI_CAnalysisRun *run() const { return m_analysed; }
    // Ends the run (the strategy is deleted and the constants removed on
    // the worker) and lets other analyses go on; ended() follows.
    void release();

signals:
    // The run has been prepared without failure (its constants accepted)
    // and its analysis begins; delivered on the thread that owns the worker.
    void prepared();
    // The run has been analysed (successfully or not); delivered on the
    // thread that owns the worker.
    void analysed();
    // A released run has ended: the library holds only its built-in
    // vocabulary again. Delivered on the thread that owns the worker.
    void ended();

private:
    struct Shared;
    class Thread;

    void deliver(AI_CAnalysisRun *run);

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<Thread> m_thread;
    AI_CAnalysisRun *m_analysed = nullptr;
    bool m_active = false;
};

#endif
