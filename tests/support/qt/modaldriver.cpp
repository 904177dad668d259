// SPDX-License-Identifier: MIT
#include "tests/support/qt/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Polls for the active modal widget from a chain of single-shot timers and hands it to the front
// expectation if the class fits, else to the standing answer if it is a message box, else counts
// it as unanswered. The timers also fire inside a dialog's own event loop, so a blocking exec() in
// the code under test can be answered. Expectations are therefore set before the action that opens
// the dialogs.
constexpr int TickMs = 5;
// At 5 ms a tick, 1000 unanswered ticks come to about 5 seconds.
constexpr int UnexpectedTicks = 1000;
} // namespace

ModalDriver::ModalDriver()
    : m_token(std::make_shared<bool>(true))
{
    schedule();
}

ModalDriver::~ModalDriver()
{
    // Expires the weak copy held by the pending timer, whose callback then returns without
    // touching the destroyed driver.
    m_token.reset();
}

void ModalDriver::expect(const char *className, Handler handler)
{
    m_handlers.push_back({className, std::move(handler)});
}

void ModalDriver::expectMessage(QString *text, QMessageBox::StandardButton button)
{
    // The lambda keeps only the pointer, so the string must live until the handler has run; null
    // skips the recording.
    expect("QMessageBox", [text, button](QWidget *dialog) {
        auto *box = static_cast<QMessageBox *>(dialog);
        if (text)
            *text = MessageText(box);
        QAbstractButton *press = box->button(button);
        ASSERT_NE(press, nullptr) << "no such button in: " << box->text().toStdString();
        press->click();
    });
}

void ModalDriver::answerMessages(MessageHandler handler)
{
    m_standing = std::move(handler);
}

void ModalDriver::schedule()
{
    std::weak_ptr<bool> token = m_token;
    QTimer::singleShot(TickMs, [this, token] {
        if (!token.expired())
            poll();
    });
}

void ModalDriver::poll()
{
    // The next tick is due before a handler runs, so that it comes even
    // while the handler waits in a dialog of its own.
    schedule();

    // A dialog answered before that is shown again is a new question.
    if (m_last && !m_last->isVisible())
        m_last = nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog already answered is skipped while it stays visible, so one that is slow to close
    // does not use up a second expectation.
    if (!modal || !modal->isVisible() || modal == m_last) {
        m_idleTicks = 0;
        return;
    }
    if (!m_handlers.empty() && modal->inherits(m_handlers.front().className)) {
        // Moved out and popped before the call: the handler may run a nested event loop, where
        // poll() must find the next expectation at the front.
        Expectation expectation = std::move(m_handlers.front());
        m_handlers.pop_front();
        m_last = modal;
        m_idleTicks = 0;
        expectation.handler(modal);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal); box && m_standing) {
        m_last = modal;
        m_idleTicks = 0;
        m_standing(box);
        return;
    }
    if (++m_idleTicks >= UnexpectedTicks) {
        ADD_FAILURE() << "unanswered dialog " << modal->metaObject()->className() << " \""
                      << modal->windowTitle().toStdString() << "\": "
                      << MessageText(modal).toStdString();
        m_idleTicks = 0;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Cancel);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

QString MessageText(QWidget *dialog)
{
    auto *box = qobject_cast<QMessageBox *>(dialog);
    return box ? box->text().remove(QChar(0x2060)) : QString();
}

void WithMessageBoxes(const std::function<void()> &action,
                      const ModalDriver::MessageHandler &answer)
{
    ModalDriver driver;
    driver.answerMessages(answer);
    action();
}

QStringList AnswerMessageBoxes(const std::function<void()> &action,
                               QMessageBox::StandardButton answer)
{
    QStringList texts;
    WithMessageBoxes(action, [&](QMessageBox *box) {
        texts.append(MessageText(box));
        if (QAbstractButton *button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    return texts;
}
