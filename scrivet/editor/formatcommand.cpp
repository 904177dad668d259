// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/editor/formatcommand.h"

#include "scrivet/editor/scrivetview.h"

#include <algorithm>
#include <string_view>

namespace sv = korvax::service;

// Formats a view's script by running the whole buffer through the library, then writing back only
// the bytes that differ. Anchor and caret travel with the request as byte offsets and come back as
// offsets into the new text, so the selection can be set only after the replacement. An empty
// result covers a read-only view, a script already in style and an applied edit alike; a number is
// the 1-based line where parsing stopped.
std::optional<int> FormatView(CScrivetView &view, const sv::FormatStyle &style,
                              const std::vector<std::string> &operandPrefixes, bool selectionOnly)
{
    if (view.isReadOnly())
        return std::nullopt;
    const QByteArray bytes = view.bytesBetween(0, view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    const long anchor = view.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);

    sv::FormatRequest request;
    request.style = style;
    request.operandPrefixes = operandPrefixes;
    request.positions = {std::size_t(anchor), std::size_t(caret)};
    if (selectionOnly) {
        const long from = std::min(anchor, caret);
        const long to = std::max(anchor, caret);
        const long first = view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, from);
        long last = view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, to);
        // A selection that ends at the start of a line leaves that line out.
        if (last > first && view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == to)
            --last;
        request.lines = {{int(first) + 1, int(last) + 1}};
    }
    const sv::FormatResult result = sv::FormatScript(text, request);
    if (!result.parsed)
        return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(result.errorOffset), '\n'));

    const sv::ByteEdit edit = sv::SmallestEdit(text, result.text);
    // Returning before the undo action opens leaves the undo history and the selection untouched.
    if (edit.length == 0 && edit.text.empty())
        return std::nullopt;
    const long firstVisible = view.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    view.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, edit.offset, edit.offset + edit.length);
    view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, edit.text.size(), edit.text.data());
    view.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    // Same order as in the request, anchor then caret, so a backward selection stays backward.
    view.SendScintilla(QsciScintillaBase::SCI_SETSEL, result.positions[0], result.positions[1]);
    view.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstVisible);
    view.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    return std::nullopt;
}
