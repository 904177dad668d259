// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_PROPERTYSHEET_H
#define SCRIVET_WIDGETS_PROPERTYSHEET_H

#include <QDialog>
#include <QList>

class CPropertyPage;
class QDialogButtonBox;
class QTabWidget;

// A modal sheet of pages with OK and Cancel. OK has every page that was
// shown store its controls; a page that refuses keeps the sheet open and
// comes to the front. Owns its tab widget and, through it, its pages.
class CPropertySheet : public QDialog
{
    Q_OBJECT
public:
    explicit CPropertySheet(const QString &title, QWidget *parent = nullptr);

    // Appends a page; the sheet takes ownership.
    void addPage(CPropertyPage *page);

    QTabWidget *tabWidget() const { return m_tabs; }
    QDialogButtonBox *buttonBox() const { return m_buttons; }

    void accept() override;

protected:
    // A sheet without OK/Cancel (a results sheet has only Close).
    CPropertySheet(const QString &title, bool withCancel, QWidget *parent);

private:
    QTabWidget *m_tabs;
    QDialogButtonBox *m_buttons;
    QList<CPropertyPage *> m_pages;
};

#endif
