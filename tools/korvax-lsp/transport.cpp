// SPDX-License-Identifier: MIT
#include "transport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace korvaxlsp {

namespace {

// One header line without its CR LF; false at the end of input.
bool ReadLine(std::FILE *in, std::string &line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF) {
        if (c == '\n') {
            // A CR is dropped only right before the LF; one elsewhere stays in the line.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // Past 4096 bytes the rest of the line is read but not kept, so an endless line cannot
        // grow memory and the next call still starts at a new line.
        if (line.size() < 4096)
            line += static_cast<char>(c);
    }
    // Input that ends without a LF still yields its last, unfinished line.
    return !line.empty();
}

bool StartsWithNoCase(const std::string &s, const char *prefix)
{
    // Only s is lowered, so the prefix must be given in lower case.
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

// The most a body grows by at once: no more than this is ever held for
// bytes that have not arrived.
constexpr std::size_t kChunk = std::size_t(1) << 16;

// Reads length bytes into body, in chunks; false when the input ends first.
bool ReadBody(std::FILE *in, std::size_t length, std::string &body)
{
    body.clear();
    while (body.size() < length) {
        const std::size_t at = body.size();
        const std::size_t want = std::min(kChunk, length - at);
        // The body grows before the read and is cut back to what arrived. A length of 100000 takes
        // chunks of 65536 and 34464 bytes when the reads are full; a length of 0 reads nothing and
        // succeeds.
        body.resize(at + want);
        const std::size_t n = std::fread(body.data() + at, 1, want, in);
        body.resize(at + n);
        if (n == 0)
            return false;
    }
    return true;
}

// Passes over length bytes; false when the input ends first.
bool SkipBody(std::FILE *in, unsigned long long length)
{
    char chunk[4096];
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<unsigned long long>(sizeof chunk, length));
        const std::size_t n = std::fread(chunk, 1, want, in);
        if (n == 0)
            return false;
        length -= n;
    }
    return true;
}

} // namespace

Transport::Read Transport::Next(std::string &body)
{
    std::string line;
    std::optional<unsigned long long> length;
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
            // 15 is the length of "content-length:". Should the header repeat, the last valid
            // value counts, but one malformed value spoils the whole block.
            const std::string value = line.substr(15);
            char *end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
            while (end && *end == ' ')
                ++end;
            // strtoull alone would take an empty value as 0 and wrap "-1" to a huge number, hence
            // the checks for a digit and a minus sign.
            if (!end || *end != '\0' || value.find_first_of("0123456789") == std::string::npos ||
                value.find('-') != std::string::npos || errno == ERANGE)
                bad = true;
            else
                length = n;
        } else if (line.find(':') == std::string::npos) {
            bad = true;
        }
    }
    if (bad || !length)
        return Read::badHeader;
    if (*length > m_maxBody) {
        body.clear();
        // The body is passed over unstored, so that the next call begins at the following header.
        return SkipBody(m_in, *length) ? Read::tooLarge : Read::end;
    }
    return ReadBody(m_in, static_cast<std::size_t>(*length), body) ? Read::message : Read::end;
}

void Transport::Write(std::string_view body)
{
    Write([body](const Put &put) { put(body); });
}

void Transport::Write(const Producer &produce)
{
    std::size_t length = 0;
    // The producer runs twice, first to count and then to write, so it must give the same bytes
    // both times.
    produce([&](std::string_view piece) { length += piece.size(); });
    char header[48] = "Content-Length: ";
    // The last 4 bytes are kept for the blank line's CR LF pairs. Length 123 ends at offset 19,
    // making a header of 23 bytes.
    char *end = std::to_chars(header + 16, header + sizeof header - 4, length).ptr;
    end = std::copy_n("\r\n\r\n", 4, end);
    std::lock_guard<std::mutex> lock(m_write);
    if (m_broken)
        return;
    bool failed = std::fwrite(header, 1, static_cast<std::size_t>(end - header), m_out) !=
                  static_cast<std::size_t>(end - header);
    // This pass holds m_write, so messages from different threads never interleave, and the
    // producer must not call Write itself.
    produce([&](std::string_view piece) {
        if (!failed && std::fwrite(piece.data(), 1, piece.size(), m_out) != piece.size())
            failed = true;
    });
    if (failed || std::fflush(m_out) != 0)
        m_broken = true;
}

} // namespace korvaxlsp
