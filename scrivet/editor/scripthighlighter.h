#ifndef SCRIVET_EDITOR_SCRIPTHIGHLIGHTER_H
#define SCRIVET_EDITOR_SCRIPTHIGHLIGHTER_H

#include "scrivet/editor/colourscanner.h"
#include "scrivet/editor/tokenformat.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <string>
#include <vector>

// Paints a script document line by line with the tokens of the colouring
// scanner: each token class with its format element, and a symbol with the
// non-system-symbol element when the symbol table does not know it or knows
// it as a constant. Text of no element keeps the view's own format (the
// Symbol element). The formats live in the document's layout, so painting
// never touches the undo stack or the modified flag.
// Owned by its document (a QObject child of the QTextDocument's owner).
class CScriptHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit CScriptHighlighter(QTextDocument *document, const TokenFormats &formats);

    // New formats; the caller re-colours.
    void setFormats(const TokenFormats &formats);

protected:
    void highlightBlock(const QString &text) override;

private:
    bool isNonSystemSymbol(QStringView text);

    std::array<QTextCharFormat, FormatElementCount> m_formats;
    std::vector<ColourToken> m_tokens;
    std::string m_name;
};

#endif
