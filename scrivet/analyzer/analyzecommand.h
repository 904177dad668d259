// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_ANALYZER_ANALYZECOMMAND_H
#define SCRIVET_ANALYZER_ANALYZECOMMAND_H

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CAnalysisWorker;
class CAnalyzerHost;
class CScrivetDoc;

// The Analyze command: analyses the active script's file with the analyzer
// options, then either shows the first error and takes the user to its line
// or shows the results sheet. The library works on a worker thread while
// the window stays responsive, under a busy cursor and the status text;
// what follows it (message box, caret, results sheet) happens on the
// interface thread when it ends. A second request while one runs waits for
// it to end, then runs as a command of its own. Owns the worker; the
// strategy and the constants it registered live only as long as one run.
class CAnalyzeCommand : public QObject
{
    Q_OBJECT

public:
    explicit CAnalyzeCommand(CAnalyzerHost &app, QObject *parent = nullptr);
    // Waits for an analysis still running.
    ~CAnalyzeCommand() override;

    // F4.
    void run();
    // From run until finished, including a request waiting its turn.
    bool isBusy() const { return m_running || m_waiting; }

signals:
    // One run of the command is over: its results have been shown and the
    // status says "Ready" (or it stopped before analysing).
    void finished();

private:
    void start();
    void analysed();
    // analysed: the library ran (and the status goes back to "Ready").
    void end(bool analysed);

    CAnalyzerHost &m_app;
    std::unique_ptr<CAnalysisWorker> m_worker;
    // The active script when the run started, and its path.
    QPointer<CScrivetDoc> m_active;
    QString m_activePath;
    bool m_running = false;
    bool m_waiting = false;
    // A successful run's results are closed; the worker is ending it.
    bool m_endingRun = false;
};

#endif
