#ifndef TESTS_ANALYZER_MODALDRIVER_H
#define TESTS_ANALYZER_MODALDRIVER_H

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QMessageBox;

// Answers the modal dialogs that the code under test opens, in order. Each
// expectation names the class of the dialog it answers; it runs when a
// modal widget of that class becomes active that is not the one answered
// last. A modal widget that no expectation answers within a few seconds is
// rejected and the test fails, so a wrong turn never hangs the suite.
// The driver polls while it lives; it owns nothing of the code under test.
class ModalDriver
{
public:
    using Handler = std::function<void(QWidget *dialog)>;

    ModalDriver();
    ~ModalDriver();

    void expect(const char *className, Handler handler);
    // A message box: records its text, then presses the button.
    void expectMessage(QString *text, int button = 0x00000400 /* QMessageBox::Ok */);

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
    QPointer<QWidget> m_last;
    int m_idleTicks = 0;
    std::shared_ptr<bool> m_token;
};

// The text of a message box; empty for another dialog.
QString MessageText(QWidget *dialog);

#endif
