// SPDX-License-Identifier: MIT
#ifndef KORVAX_CHECK_FORMATS_H
#define KORVAX_CHECK_FORMATS_H

// The formats korvax-check writes diagnostics in. Every writer is fed each
// diagnostic as the analysis finds it, then the report of the FILE it
// belongs to, FILE by FILE in the order they were analysed; each format
// lives in a file of its own (format*.cpp). What a writer keeps from one
// diagnostic to the next is bounded: digests for the counts, and the JSON
// format's finished text of the FILE's diagnostics (in a temporary file
// past a megabyte), which it writes after the FILE's result.

#include "korvax/base/digest.h"
#include "korvax/strategy/diagnostic.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvaxcheck {

enum class Format { text, gcc, json, sarif, github, tty };

class SourceTexts;

// The unit the machine formats count columns in: bytes (the analyzer's),
// UTF-16 code units, or characters (code points). A file that is not UTF-8
// is read as Latin-1, one character a byte.
enum class ColumnUnit { bytes, utf16, chars };

// A place's column, from 1, in the unit; bytes need no text, the other units
// read the place's line from the texts.
class Columns {
public:
    Columns(ColumnUnit unit, SourceTexts &texts) : m_unit(unit), m_texts(&texts) {}
    ColumnUnit Unit() const { return m_unit; }
    int Of(const std::string &file, AI_SourcePosition p) const;

private:
    ColumnUnit m_unit;
    SourceTexts *m_texts;
};

// A file name as the machine formats write it: folders separated by '/' on
// every system (a load may name them with '\\', which the library reads as
// a separator too).
std::string SlashPath(const std::string &file);

// What the analysis of one top-level FILE found besides its diagnostics.
struct FileReport {
    std::string file;   // the top-level file, as it was named
    bool correct = false;
    int files = 0;      // the summary's counts: files read, constants
    int constants = 0;
};

// How many errors the run found, how many distinct messages among them, and
// the messages that came more than once, most frequent first. Each message
// is kept as a digest; the text only once it has come a second time.
class ErrorTally {
public:
    struct Frequent {
        std::string message;
        std::size_t count;
    };
    void Add(const AI_Diagnostic &diagnostic);
    std::size_t Errors() const { return m_errors; }
    std::size_t Distinct() const { return m_counts.size(); }
    // At most nMax of them; equally frequent ones in the order first met.
    std::vector<Frequent> MostFrequent(std::size_t nMax = 3) const;
    // "N errors (M distinct); most frequent: MESSAGE ×K, ..." and a line
    // end; empty when there were none. Each message passes through escape.
    std::string SummaryLine(std::string (*escape)(std::string_view)) const;

private:
    struct Count {
        std::size_t times;
        std::size_t first; // the number of distinct messages before it
    };
    std::size_t m_errors = 0;
    std::unordered_map<korvax::Digest, Count, korvax::DigestHash> m_counts;
    std::unordered_map<korvax::Digest, std::string, korvax::DigestHash> m_repeated;
};

class DiagnosticWriter {
public:
    virtual ~DiagnosticWriter() = default;
    // A diagnostic of the FILE being analysed, as soon as it is found.
    virtual void Diagnostic(const AI_Diagnostic &diagnostic) = 0;
    // The report of that FILE, as soon as its analysis is over.
    virtual void File(const FileReport &report) = 0;
    // After the last FILE: what closes the output.
    virtual void Finish() {}
    // Hands on what is written so far (before another message goes to the
    // same stream).
    virtual void Flush() {}
    // Whether everything reached the stream.
    virtual bool Good() const = 0;
};

// A writer onto a C stream that remembers whether every write got through.
// What it writes is held until it fills a buffer or the writer flushes it
// (at the end of each FILE at the latest).
class StreamWriter : public DiagnosticWriter {
public:
    bool Good() const override { return m_good; }
    void Flush() override;

protected:
    explicit StreamWriter(std::FILE *out) : m_out(out) {}
    void Write(std::string_view text);

private:
    std::FILE *m_out;
    std::string m_pending;
    bool m_good = true;
};

// text, gcc and tty write to standard error, the others to standard output.
// bColor: the gcc or tty format with terminal colours. pExcerpts: the tty
// format, which quotes each place's line under it and marks the range.
// The texts outlive the writer.
std::unique_ptr<DiagnosticWriter> MakeTextWriter(std::FILE *out);
// columns: the unit of the columns written (SARIF's in UTF-16 code units or
// characters only, which its columnKind names).
std::unique_ptr<DiagnosticWriter> MakeGccWriter(std::FILE *out, bool bColor, const Columns &columns,
                                                SourceTexts *pExcerpts = nullptr);
std::unique_ptr<DiagnosticWriter> MakeJsonWriter(std::FILE *out, const std::string &version,
                                                 const Columns &columns);
std::unique_ptr<DiagnosticWriter> MakeSarifWriter(std::FILE *out, const std::string &version,
                                                  const Columns &columns);
std::unique_ptr<DiagnosticWriter> MakeGithubWriter(std::FILE *out, const Columns &columns);

} // namespace korvaxcheck

#endif
