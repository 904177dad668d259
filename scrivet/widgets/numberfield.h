// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_NUMBERFIELD_H
#define SCRIVET_WIDGETS_NUMBERFIELD_H

#include <optional>

class QLineEdit;

// Reads an edit box as a whole number from minimum to maximum. Anything
// else is refused the way a dialog refuses a bad field: the box is brought
// into view (its tab made current), the user is told the range, and the
// box gets the focus with its text selected.
std::optional<int> ReadWholeNumber(QLineEdit *edit, int minimum, int maximum);

#endif
