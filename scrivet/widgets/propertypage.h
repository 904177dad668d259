// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_PROPERTYPAGE_H
#define SCRIVET_WIDGETS_PROPERTYPAGE_H

#include <QWidget>

// One page of a modal sheet. A page fills its controls from its values the
// first time it is shown, so a page the user never opens never reads what
// it shows; only a page that was shown stores its controls back on OK.
// Owns its controls through Qt parenthood.
class CPropertyPage : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertyPage(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool wasShown() const { return m_filled; }

    // Moves the controls' contents into the page's values. Returns false,
    // after telling the user and focusing the offending control, when a
    // control holds something the page cannot accept.
    virtual bool storeControls() { return true; }

protected:
    // Called once, before the page is first shown.
    virtual void fillControls() = 0;

    void showEvent(QShowEvent *event) override;

private:
    QString m_title;
    bool m_filled = false;
};

#endif
