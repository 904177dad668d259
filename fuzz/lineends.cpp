// SPDX-License-Identifier: MIT
#include "lineends.h"

#include "korvax/korvax.h"

#include <fstream>
#include <optional>
#include <string_view>

namespace korvaxfuzz {

namespace {

// The text as text-mode reading delivers it; nothing when the translation
// makes a new CR LF (from CR CR LF), which the scanner would read as one
// line end.
std::optional<std::string> TextMode(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // A carriage return is dropped only when a line feed directly follows it, so a lone one, or
    // one that ends the file, stays: "a\r\nb\r" becomes "a\nb\r".
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n')
            text += bytes[i];
    if (text.find("\r\n") != std::string::npos)
        return std::nullopt;
    return text;
}

// Binary mode keeps the bytes as given. The flush comes before the stream is tested, so that a
// write failing only when the buffer is emptied is still reported as false.
bool Rewrite(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

std::string CheckLineEnds(const CaseFiles &files, std::uint32_t h)
{
    // Without a CR LF in either file the translation would change nothing, and the two analyses
    // would read the same bytes.
    if (files.textA.find("\r\n") == std::string_view::npos
        && files.textB.find("\r\n") == std::string_view::npos)
        return {};
    const std::optional<std::string> textA = TextMode(files.textA);
    const std::optional<std::string> textB = TextMode(files.textB);
    if (!textA || !textB)
        return {};

    AI_AnalysisRequest request = CheckerRequest(files, h);
    request.allBranches = true;
    AI_CAnalysisRun asWritten(request);
    const AI_AnalysisResult &crlf = asWritten.Run();
    asWritten.End();

    // The paths stay the same, so the one request serves both runs; the first must have ended
    // before its files are overwritten. The files keep their LF text after this function returns.
    if (!Rewrite(files.pathA, *textA) || !Rewrite(files.pathB, *textB))
        return "cannot rewrite the case with LF line ends";
    AI_CAnalysisRun translated(request);
    const AI_AnalysisResult &lf = translated.Run();
    translated.End();

    if (crlf.success != lf.success || crlf.message != lf.message)
        return "with CR LF the analysis says '" + crlf.message + "', with LF '" + lf.message + "'";
    if (crlf.diagnostics.size() != lf.diagnostics.size())
        return "with CR LF " + std::to_string(crlf.diagnostics.size()) + " diagnostics, with LF "
               + std::to_string(lf.diagnostics.size());
    // The counts are equal here, so one index is valid in both lists.
    for (std::size_t i = 0; i < lf.diagnostics.size(); ++i)
        if (!(crlf.diagnostics[i] == lf.diagnostics[i]))
            return "diagnostic " + std::to_string(i) + " with CR LF is '"
                   + crlf.diagnostics[i].analyzerMessage + "' at " + ShowRange(crlf.diagnostics[i].range)
                   + ", with LF '" + lf.diagnostics[i].analyzerMessage + "' at "
                   + ShowRange(lf.diagnostics[i].range);
    return {};
}

} // namespace korvaxfuzz
