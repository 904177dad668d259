// SPDX-License-Identifier: MIT
#include "pendingtext.h"

namespace korvaxcheck {

namespace {

// Collects text in a string and, each time that reaches 1 MiB, moves all of it to a temporary
// file, so the file holds the earlier text and the string the later. Take therefore reads the file
// back first, hands on the string after it, and resets the object for reuse.
constexpr std::size_t kInMemory = std::size_t(1) << 20;

} // namespace

PendingText::~PendingText()
{
    if (m_file)
        std::fclose(m_file);
}

void PendingText::Append(std::string_view text)
{
    if (m_failed)
        return; // lost already: Take tells
    m_memory += text;
    if (m_memory.size() < kInMemory)
        return;
    if (!m_file)
        m_file = std::tmpfile();
    // The next Append tries again to make the file.
    if (!m_file)
        return; // kept in memory
    if (std::fwrite(m_memory.data(), 1, m_memory.size(), m_file) != m_memory.size())
        m_failed = true;
    m_spilled = true;
    m_memory.clear();
}

bool PendingText::Take(const std::function<void(std::string_view)> &write)
{
    bool good = !m_failed;
    if (m_spilled) {
        // C requires a reposition between writing and reading the same stream; the flush also
        // brings out write errors that buffering had hidden.
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0) {
            good = false;
        } else {
            char buffer[1 << 16];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
                write(std::string_view(buffer, n));
            if (std::ferror(m_file))
                good = false;
        }
        // Emptied for the next text.
        std::fclose(m_file);
        m_file = nullptr;
        m_spilled = false;
    }
    write(m_memory);
    m_memory.clear();
    m_memory.shrink_to_fit();
    m_failed = false;
    return good;
}

} // namespace korvaxcheck
