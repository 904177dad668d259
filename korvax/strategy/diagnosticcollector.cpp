// SPDX-License-Identifier: MIT
#include "korvax/strategy/diagnosticcollector.h"

#include "korvax/parser/parser.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most notes of loads a diagnostic carries.
constexpr std::size_t kMaxLoadNotes = 16;

// What makes two diagnostics the same one: a file loaded twice is parsed
// once, but a load in it runs at every load of its list.
std::string Identity(const AI_Diagnostic &d)
{
    // The separators keep neighbouring fields apart: 1 then 12 gives "1,12,", 11 then 2 gives
    // "11,2,". The notes are left out, so an error met again through another load is still the
    // same one.
    std::string key = d.file;
    key += '\0';
    for (int n : {d.line, d.range.start.line, d.range.start.column, d.range.end.line,
                  d.range.end.column, d.code}) {
        key += std::to_string(n);
        key += ',';
    }
    key += d.message;
    return key;
}

// A place as a key: the file and the start of the range.
std::string PlaceKey(const AI_SourceLocation &place)
{
    return place.file + '\0' + std::to_string(place.range.start.line) + ':' +
           std::to_string(place.range.start.column);
}

std::string MessageOf(CException &e)
{
    // Nearly every message fits the buffer on the stack; the string is made
    // of its length, so that thousands of diagnostics do not each hold a
    // buffer's worth.
    char szText[1024];
    szText[0] = '\0';
    e.GetErrorMessage(szText, sizeof szText);
    std::size_t length = std::strlen(szText);
    if (length + 1 < sizeof szText)
        return std::string(szText, length);
    std::string text(2 * sizeof szText, '\0');
    for (;;) {
        text[0] = '\0';
        e.GetErrorMessage(text.data(), static_cast<unsigned int>(text.size()));
        length = std::strlen(text.c_str());
        if (length + 1 < text.size() || text.size() >= (std::size_t(1) << 24)) {
            text.resize(length);
            text.shrink_to_fit();
            return text;
        }
        text.assign(text.size() * 2, '\0');
    }
}

} // namespace

AI_CDiagnosticCollector::AI_CDiagnosticCollector(bool bAllErrors, std::size_t nMaxErrors,
                                                 bool bAllBranches)
    : m_bAllErrors(bAllErrors), m_bAllBranches(bAllBranches), m_nMaxErrors(nMaxErrors)
{
}

void AI_CDiagnosticCollector::Add(AI_Diagnostic diagnostic)
{
    Record(std::move(diagnostic));
}

void AI_CDiagnosticCollector::AddUnknownName(AI_Diagnostic diagnostic, const std::string &name)
{
    const std::size_t index = m_nCount;
    // Noted before it is recorded: recording may end the analysis. A sink
    // that shows no notes needs none.
    if (m_bAllErrors && !(m_sink && m_bAtOnce) &&
        !m_seen.contains(korvax::DigestOf(Identity(diagnostic)))) {
        m_unknownNames[name].push_back(index);
        if (m_sink)
            m_open.insert(index);
    }
    Record(std::move(diagnostic));
}

void AI_CDiagnosticCollector::SetSink(Sink sink, bool bAtOnce)
{
    m_sink = std::move(sink);
    m_bAtOnce = bAtOnce;
}

AI_Diagnostic &AI_CDiagnosticCollector::Recorded(std::size_t index)
{
    return m_sink ? m_held[index - m_nHandedOn] : m_diagnostics[index];
}

void AI_CDiagnosticCollector::Release()
{
    while (!m_held.empty() && !m_open.contains(m_nHandedOn)) {
        // Taken off first: what the sink throws leaves nothing handed twice.
        const AI_Diagnostic diagnostic = std::move(m_held.front());
        m_held.pop_front();
        ++m_nHandedOn;
        m_sink(diagnostic);
    }
}

void AI_CDiagnosticCollector::HandOnAll()
{
    m_open.clear();
    m_unknownNames.clear();
    if (m_sink)
        Release();
}

const AI_Diagnostic *AI_CDiagnosticCollector::First() const
{
    if (m_first)
        return &*m_first;
    return m_diagnostics.empty() ? nullptr : &m_diagnostics.front();
}

bool AI_CDiagnosticCollector::Record(AI_Diagnostic diagnostic)
{
    if (!m_seen.insert(korvax::DigestOf(Identity(diagnostic))).second)
        return false;
    if (diagnostic.code == AI_dcCannotOpenFile && !m_escapedNames.empty() &&
        m_escapedNames.contains(PlaceKey({diagnostic.file, diagnostic.range})))
        diagnostic.related.push_back(
            {{diagnostic.file, diagnostic.range},
             "a backslash in a string starts an escape; write `\\\\` for a folder"});
    // The loads on the way, innermost first. A file that loads itself under
    // ever longer names is reached through thousands, each named at length:
    // past kMaxLoadNotes only the innermost ones and the outermost are kept,
    // which says how many were left out.
    const std::size_t kept = std::min(m_loads.size(), kMaxLoadNotes);
    for (std::size_t i = 0; i + 1 < kept; ++i)
        diagnostic.related.push_back(m_loads[m_loads.size() - 1 - i].note);
    if (kept > 0) {
        AI_DiagnosticNote outermost = m_loads.front().note;
        if (kept < m_loads.size())
            outermost.message += " (through " + std::to_string(m_loads.size() - kept) +
                                 " more loads, left out)";
        diagnostic.related.push_back(std::move(outermost));
    }
    ++m_nCount;
    if (m_sink) {
        if (!m_first)
            m_first = diagnostic;
        m_held.push_back(std::move(diagnostic));
        Release();
    } else {
        m_diagnostics.push_back(std::move(diagnostic));
    }
    if (m_nMaxErrors != 0 && m_nCount >= m_nMaxErrors)
        throw AI_DiagnosticLimitReached();
    return true;
}

void AI_CDiagnosticCollector::DefineConstant(const std::string &name,
                                             const AI_SourceLocation &place,
                                             const std::vector<std::string> &underWay)
{
    if (m_unknownNames.empty())
        return;
    auto it = m_unknownNames.find(name);
    if (it == m_unknownNames.end())
        return;
    std::vector<std::size_t> &indices = it->second;
    std::erase_if(indices, [&](std::size_t index) {
        AI_Diagnostic &d = Recorded(index);
        // The load in the diagnostic's file through which this definition
        // is read, innermost first; none when that file does not load it.
        for (std::size_t i = m_loads.size(); i-- > 0;) {
            if (m_loads[i].note.location.file != d.file)
                continue;
            std::string text = "'" + name + "' is defined in '" + place.file + "' line " +
                               std::to_string(place.range.start.line) + ", which is loaded ";
            if (i + 1 < m_loads.size())
                text += "through '" + m_loads[i].loaded + "' ";
            text += "at line " + std::to_string(m_loads[i].note.location.range.start.line);
            // Read in the middle of this file's parse, the load is after
            // the use; otherwise after the whole file.
            const bool bInPlace = std::find(underWay.begin(), underWay.end(), d.file) != underWay.end();
            text += bInPlace ? ", after this use" : " and read only after this file";
            d.related.insert(d.related.begin(), {place, std::move(text)});
            m_open.erase(index);
            return true;
        }
        return false;
    });
    if (indices.empty())
        m_unknownNames.erase(it);
    if (m_sink)
        Release();
}

void AI_CDiagnosticCollector::EscapedLoadName(const AI_SourceLocation &place)
{
    if (m_bAllErrors)
        m_escapedNames.insert(PlaceKey(place));
}

AI_Diagnostic AI_CDiagnosticCollector::FromException(CException &e,
                                                     const AI_SourceLocation *pSite)
{
    AI_Diagnostic d;
    d.analyzerMessage = MessageOf(e);
    if (auto *pParse = dynamic_cast<AI_CParseException *>(&e)) {
        d.file = pParse->GetFilename();
        d.line = pParse->GetLine();
        d.range = pParse->GetRange();
        d.code = pParse->GetCause();
        d.message = AI_CParseException::FormatText(pParse->GetCause(),
                                                   pParse->GetParam1().c_str(),
                                                   pParse->GetParam2().c_str());
        return d;
    }
    d.message = d.analyzerMessage;
    if (auto *pFile = dynamic_cast<CFileException *>(&e)) {
        d.code = AI_dcCannotOpenFile;
        d.file = pFile->m_strFileName;
    } else if (auto *pRead = dynamic_cast<AI_CScanFailure *>(&e)) {
        d.code = AI_dcCannotReadFile;
        d.file = pRead->GetFilename();
        d.line = pRead->GetLine();
    } else {
        d.code = AI_dcCannotReadFile;
    }
    // The load that named the file becomes the error's place. ParseLoaded calls this after its own
    // LoadScope has closed, so that load does not appear again among the notes.
    if (pSite) {
        d.file = pSite->file;
        d.range = pSite->range;
        d.line = pSite->range.start.line;
    }
    return d;
}

std::vector<AI_Diagnostic> AI_CDiagnosticCollector::TakeDiagnostics()
{
    std::vector<AI_Diagnostic> taken = std::move(m_diagnostics);
    m_diagnostics.clear();
    m_seen.clear();
    m_unknownNames.clear();
    return taken;
}

AI_CDiagnosticCollector::LoadScope::LoadScope(AI_CDiagnosticCollector *pCollector,
                                              const AI_SourceLocation &site,
                                              const std::string &loaded)
    : m_pCollector(pCollector)
{
    if (m_pCollector)
        m_pCollector->m_loads.push_back({{site, "'" + loaded + "' is loaded here"}, loaded});
}

AI_CDiagnosticCollector::LoadScope::~LoadScope()
{
    // Removes the last load, which is this scope's own because scopes close in reverse order, also
    // when an exception passes through.
    if (m_pCollector)
        m_pCollector->m_loads.pop_back();
}
