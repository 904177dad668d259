// The text format: each diagnostic as the analyzer's message, one per line,
// exactly as the first-error report writes its one message.
#include "formats.h"

namespace korvaxcheck {

namespace {

class TextWriter : public StreamWriter {
public:
    explicit TextWriter(std::FILE *out) : StreamWriter(out) {}

    void File(const FileReport &report) override
    {
        std::string text;
        for (const AI_Diagnostic &d : report.diagnostics)
            text += d.analyzerMessage + '\n';
        Write(text);
    }
};

} // namespace

std::unique_ptr<DiagnosticWriter> MakeTextWriter(std::FILE *out)
{
    return std::make_unique<TextWriter>(out);
}

} // namespace korvaxcheck
