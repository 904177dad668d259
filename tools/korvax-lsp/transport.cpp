/*
 * Splits a byte stream into messages and writes messages out whole. Next gathers header lines
 * through ReadLine until a blank one, checks the length they gave, then reads that many bytes into
 * body. Both forms of Write meet in the producer one, which counts first and then sends under
 * m_write.
 */
#include "transport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace korvaxlsp {

namespace {

// One header line without its CR LF; false at the end of input.
bool ReadLine(std::FILE *in, std::string &line)
{
    // A last line without LF still counts. Bytes past 4096 are read but dropped, which bounds the
    // memory one line can take.
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() < 4096)
            line += static_cast<char>(c);
    }
    return !line.empty();
}

// prefix must be lower case, since only s is lowered.
bool StartsWithNoCase(const std::string &s, const char *prefix)
{
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

constexpr std::size_t kMaxBody = std::size_t(1) << 30;

} // namespace

Transport::Read Transport::Next(std::string &body)
{
    std::string line;
    std::optional<std::size_t> length;
    bool bad = false;
    bool any = false;
    for (;;) {
        if (!ReadLine(m_in, line))
            return Read::end;
        if (line.empty()) {
            if (!any)
                continue; // blank lines between messages
            break;
        }
        any = true;
        if (StartsWithNoCase(line, "content-length:")) {
            const std::string value = line.substr(15);
            char *end = nullptr;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            while (end && *end == ' ')
                ++end;
            // strtoull gives 0 for a value without digits and the largest number on overflow; the
            // digit test and kMaxBody catch these. "12 " passes, "12x" does not.
            if (!end || *end != '\0' || value.find_first_of("0123456789") == std::string::npos ||
                n > kMaxBody)
                bad = true;
            else
                length = static_cast<std::size_t>(n);
        } else if (line.find(':') == std::string::npos) {
            bad = true;
        }
    }
    if (bad || !length)
        return Read::badHeader;
    body.resize(*length);
    std::size_t got = 0;
    while (got < *length) {
        const std::size_t n = std::fread(body.data() + got, 1, *length - got, m_in);
        if (n == 0)
            return Read::end;
        got += n;
    }
    return Read::message;
}

void Transport::Write(std::string_view body)
{
    Write([body](const Put &put) { put(body); });
}

void Transport::Write(const Producer &produce)
{
    std::size_t length = 0;
    produce([&](std::string_view piece) { length += piece.size(); });
    char header[48] = "Content-Length: ";
    // The digits may take 48 - 16 - 4 = 28 bytes, enough for the 20 of a 64-bit size.
    char *end = std::to_chars(header + 16, header + sizeof header - 4, length).ptr;
    end = std::copy_n("\r\n\r\n", 4, end);
    // Header, body and flush share one lock so that messages never interleave. produce must not
    // call Write on this Transport, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_write);
    std::fwrite(header, 1, static_cast<std::size_t>(end - header), m_out);
    produce([&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), m_out); });
    std::fflush(m_out);
}

} // namespace korvaxlsp
