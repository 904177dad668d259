// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/numberfield.h"

#include "scrivet/widgets/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>

namespace {

// Makes every tab on the way from the window down to widget current.
void RevealWidget(QWidget *widget)
{
    // Climbing to the top window switches nested tab widgets too, not just the nearest one.
    for (QWidget *child = widget; child; child = child->parentWidget()) {
        QWidget *parent = child->parentWidget();
        // QTabWidget keeps its pages in an inner stacked widget, so it is the page's grandparent
        // rather than its parent.
        auto *tabs = parent ? qobject_cast<QTabWidget *>(parent->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(child) >= 0)
            tabs->setCurrentWidget(child);
    }
}

} // namespace

std::optional<int> ReadWholeNumber(QLineEdit *edit, int minimum, int maximum)
{
    bool ok = false;
    // Clears ok for empty text, for "1.5" and for numbers too large for an int; " 12 " reads as
    // 12.
    const int value = edit->text().trimmed().toInt(&ok);
    if (ok && value >= minimum && value <= maximum)
        return value;

    // Comes before setFocus, since a box on a hidden tab cannot take the focus.
    RevealWidget(edit);
    ShowMessageBox(edit->window(), QMessageBox::Warning,
                   QApplication::translate("ReadWholeNumber",
                                           "Please enter an integer between %1 and %2.")
                       .arg(minimum)
                       .arg(maximum));
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}
