// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_SCRIPTASSIST_H
#define SCRIVET_EDITOR_SCRIPTASSIST_H

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CScrivetDoc;

// What a view shows of the language service, in the view's own terms:
// positions are 0-based lines and byte columns into the document's bytes
// (the positions of the Scintilla buffer).
struct CTextPosition
{
    int line = 0;
    int column = 0;
    bool operator==(const CTextPosition &) const = default;
};

struct CTextDiagnostic
{
    CTextPosition start;
    CTextPosition end;
    QString message;
    // Names that could stand in the range (did you mean ...).
    QStringList suggestions;
};

struct CCompletionEntry
{
    QString label;
    QString kind; // "fact", "action", "parameter", "constant", ...
    QString detail;
};

struct CSignatureHint
{
    QString label;
    // The current parameter's place in label (characters); -1 when none.
    int activeStart = -1;
    int activeEnd = -1;
};

struct CDefinitionTarget
{
    QString path;
    CTextPosition position;
};

// Where the view's assistance comes from; the application provides it over
// the language service. Every question is about the document's current
// text; an answer may be empty.
class CScriptAssist
{
public:
    virtual ~CScriptAssist() = default;

    virtual QList<CCompletionEntry> complete(CScrivetDoc *document, CTextPosition at) = 0;
    virtual QString hover(CScrivetDoc *document, CTextPosition at) = 0;
    virtual std::optional<CSignatureHint> signature(CScrivetDoc *document, CTextPosition at) = 0;
    virtual std::optional<CDefinitionTarget> definition(CScrivetDoc *document, CTextPosition at) = 0;

protected:
    CScriptAssist() = default;
    CScriptAssist(const CScriptAssist &) = default;
    CScriptAssist &operator=(const CScriptAssist &) = default;
};

#endif
