#include "formats.h"

namespace korvaxcheck {

std::string SlashPath(const std::string &file)
{
    std::string path = file;
    for (char &c : path)
        if (c == '\\')
            c = '/';
    return path;
}

void StreamWriter::Write(const std::string &text)
{
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        m_good = false;
    if (std::fflush(m_out) != 0)
        m_good = false;
}

} // namespace korvaxcheck
