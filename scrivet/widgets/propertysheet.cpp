// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/propertysheet.h"

#include "scrivet/widgets/propertypage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Stacks the tabs above a button row and, on OK, asks the pages in the order they were added,
// closing only if none refuses.
CPropertySheet::CPropertySheet(const QString &title, QWidget *parent)
    : CPropertySheet(title, true, parent)
{
}

CPropertySheet::CPropertySheet(const QString &title, bool withCancel, QWidget *parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_buttons(new QDialogButtonBox(withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                : QDialogButtonBox::Close,
                                     this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPropertySheet::accept);
    // The Close button has the reject role, so a sheet without Cancel ends here and stores
    // nothing.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CPropertySheet::reject);
}

void CPropertySheet::addPage(CPropertyPage *page)
{
    m_pages.append(page);
    m_tabs->addTab(page, page->title());
}

void CPropertySheet::accept()
{
    for (CPropertyPage *page : std::as_const(m_pages)) {
        // The wasShown test comes first because an unshown page's controls were never filled, and
        // storing them could overwrite its values.
        if (page->wasShown() && !page->storeControls()) {
            // With the second of three pages refusing, the first has already stored and the third
            // is not asked.
            m_tabs->setCurrentWidget(page);
            return;
        }
    }
    QDialog::accept();
}
