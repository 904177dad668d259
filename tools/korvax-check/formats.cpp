/*
 * Writes each text to the C stream and flushes it, and remembers any failure for good.
 */
#include "formats.h"

namespace korvaxcheck {

void StreamWriter::Write(const std::string &text)
{
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        m_good = false;
    if (std::fflush(m_out) != 0)
        m_good = false;
}

} // namespace korvaxcheck
