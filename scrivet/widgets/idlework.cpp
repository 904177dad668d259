// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/idlework.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// The waiting jobs; it watches every event of the application while any
// job waits, and nothing once they have run.
class IdleWork : public QObject {
public:
    IdleWork()
        : QObject(qApp)
    {
        m_quiet.setSingleShot(true);
        m_quiet.setInterval(IdleWorkQuietMilliseconds);
        connect(&m_quiet, &QTimer::timeout, this, &IdleWork::quiet);
    }

    void add(QObject *context, std::function<void()> job)
    {
        if (m_jobs.empty())
            qApp->installEventFilter(this);
        m_jobs.push_back({context, std::move(job)});
        if (!m_quiet.isActive())
            m_quiet.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_painted && watched->isWidgetType()) {
                m_painted = true;
                m_quiet.start();
            }
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            m_quiet.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Job {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    // Asks every shown window for a paint; false when none is shown.
    static bool PaintShownWindows()
    {
        bool shown = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                window->update();
                shown = true;
            }
        }
        return shown;
    }

    void quiet()
    {
        // A window on its way to the screen is waited for: its paint (the
        // first, or one asked for now when it was painted before any job
        // waited) starts the quiet time again.
        if (!m_painted && PaintShownWindows())
            return;
        qApp->removeEventFilter(this);
        std::vector<Job> jobs = std::exchange(m_jobs, {});
        for (Job &job : jobs)
            if (job.context)
                job.run();
    }

    QTimer m_quiet;
    std::vector<Job> m_jobs;
    bool m_painted = false;
};

} // namespace

void RunWhenIdle(QObject *context, std::function<void()> job)
{
    static QPointer<IdleWork> work;
    if (!work)
        work = new IdleWork;
    work->add(context, std::move(job));
}
