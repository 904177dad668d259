// SPDX-License-Identifier: MIT
#ifndef KORVAX_TESTS_SUPPORT_QT_MODALDRIVER_H
#define KORVAX_TESTS_SUPPORT_QT_MODALDRIVER_H

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

// Answers the modal dialogs that the code under test opens. Each
// expectation names the class of the dialog it answers and runs, in order,
// when a modal widget of that class is shown; a standing answer takes every
// message box no expectation waits for. A modal widget that nothing answers
// within a few seconds is rejected and the test fails, so a wrong turn never
// hangs the suite. The driver polls while it lives; it owns nothing of the
// code under test.
class ModalDriver
{
public:
    using Handler = std::function<void(QWidget *dialog)>;
    using MessageHandler = std::function<void(QMessageBox *box)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver &) = delete;
    ModalDriver &operator=(const ModalDriver &) = delete;

    void expect(const char *className, Handler handler);
    // A message box: records its text as the user reads it, then presses
    // the button.
    void expectMessage(QString *text, QMessageBox::StandardButton button = QMessageBox::Ok);
    // Every message box that no expectation waits for goes to handler,
    // which must close it.
    void answerMessages(MessageHandler handler);

    // Whether every expectation has run.
    bool done() const { return m_handlers.empty(); }

private:
    struct Expectation
    {
        const char *className;
        Handler handler;
    };

    void schedule();
    void poll();

    std::deque<Expectation> m_handlers;
    MessageHandler m_standing;
    QPointer<QWidget> m_last;
    int m_idleTicks = 0;
    std::shared_ptr<bool> m_token;
};

// The text of a message box as the user reads it (without the word joiners
// that keep names from wrapping at hyphens); empty for another dialog.
QString MessageText(QWidget *dialog);

// Runs action; answer gets every message box it shows and must close it.
void WithMessageBoxes(const std::function<void()> &action,
                      const ModalDriver::MessageHandler &answer);

// Runs action; every message box it shows is answered with answer (or
// rejected when it has no such button), and its text is returned in order.
QStringList AnswerMessageBoxes(const std::function<void()> &action,
                               QMessageBox::StandardButton answer = QMessageBox::Ok);

#endif
