// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/widgets/messagebox.h"

#include "scrivet/res/resource.h"
#include "scrivet/res/strings.h"

namespace {

// Builds the editor's message boxes, first passing the text through a filter that ties each inner
// hyphen to the character after it.
constexpr QChar WordJoiner(0x2060);

} // namespace

QString UnbrokenAtHyphens(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        shown.append(text[i]);
        // The joiner goes in only when a non-space character follows: "my-goal" gains one after
        // its hyphen, while "a - b" and a trailing "-" stay unchanged.
        if (text[i] == QLatin1Char('-') && i + 1 < text.size() && !text[i + 1].isSpace())
            shown.append(WordJoiner);
    }
    return shown;
}

QMessageBox::StandardButton ShowMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                           const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, ResourceString(IDR_MAINFRAME), UnbrokenAtHyphens(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // With NoButton, Qt picks the default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}
