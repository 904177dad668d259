#ifndef SCRIVET_EDITOR_SCRIPTTEXT_H
#define SCRIVET_EDITOR_SCRIPTTEXT_H

// A script file's bytes and the text the editor shows for them, both ways,
// so that a file opened and saved unchanged keeps every byte:
// - bytes that are valid UTF-8 are shown as UTF-8, any other file as
//   Latin-1 (one character per byte);
// - a file whose every line feed follows a carriage return has CR LF line
//   breaks, which the text holds as line feeds; any other file keeps its
//   line feeds; a file with no line feed takes the platform's breaks;
// - every other carriage return is shown as CarriageReturnStandIn.
// Only QtCore is used: no widget, no application object.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

enum class TextEncoding { Utf8, Latin1 };
enum class LineBreak { Lf, CrLf };

// The line breaks of new files: CR LF on Windows, LF elsewhere.
LineBreak PlatformLineBreak();

struct ScriptText
{
    QString text; // lines separated by '\n'
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreak lineBreak = PlatformLineBreak();
};

ScriptText DecodeScript(const QByteArray &bytes);

// The bytes of the text in that encoding with those line breaks; nothing
// when the text holds a character the encoding cannot store.
std::optional<QByteArray> EncodeScript(QStringView text, TextEncoding encoding,
                                       LineBreak lineBreak);

#endif
