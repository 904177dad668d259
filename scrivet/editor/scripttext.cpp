#include "scrivet/editor/scripttext.h"

#include "scrivet/editor/carriagereturn.h"

#include <QStringDecoder>

namespace {

LineBreak DetectLineBreak(const QByteArray &bytes)
{
    qsizetype lineFeeds = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\n')
            continue;
        if (i == 0 || bytes.at(i - 1) != '\r')
            return LineBreak::Lf;
        ++lineFeeds;
    }
    return lineFeeds > 0 ? LineBreak::CrLf : PlatformLineBreak();
}

// The file as UTF-8 when it is valid UTF-8 and its text holds no character
// that the text controls read as a paragraph break.
std::optional<QString> DecodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom
                               | QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    for (QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u == CarriageReturnStandIn || u == QChar::ParagraphSeparator || u == 0xFDD0
            || u == 0xFDD1)
            return std::nullopt;
    }
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

} // namespace

LineBreak PlatformLineBreak()
{
#ifdef Q_OS_WIN
    return LineBreak::CrLf;
#else
    return LineBreak::Lf;
#endif
}

ScriptText DecodeScript(const QByteArray &bytes)
{
    ScriptText script;
    script.lineBreak = DetectLineBreak(bytes);
    if (std::optional<QString> utf8 = DecodeUtf8(bytes)) {
        script.text = std::move(*utf8);
        script.encoding = TextEncoding::Utf8;
    } else {
        script.text = QString::fromLatin1(bytes);
        script.encoding = TextEncoding::Latin1;
    }
    if (script.lineBreak == LineBreak::CrLf)
        script.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    script.text.replace(QLatin1Char('\r'), QChar(CarriageReturnStandIn));
    return script;
}

std::optional<QByteArray> EncodeScript(QStringView text, TextEncoding encoding,
                                       LineBreak lineBreak)
{
    QString plain = text.toString();
    plain.replace(QChar(CarriageReturnStandIn), QLatin1Char('\r'));
    if (lineBreak == LineBreak::CrLf)
        plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    if (encoding == TextEncoding::Latin1) {
        for (QChar c : std::as_const(plain)) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return plain.toLatin1();
    }
    if (!plain.isValidUtf16())
        return std::nullopt;
    return plain.toUtf8();
}
