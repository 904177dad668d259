// SPDX-License-Identifier: MIT
// The server's framing over streams that misbehave: a length announced but
// never sent, a body over the limit, an output that refuses writes.

#include "transport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using korvaxlsp::Transport;

// std::unique_ptr calls its deleter only for a non-null pointer, so a stream that failed to open
// never reaches fclose.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Input(std::string &bytes)
{
    // The stream reads straight from the string's buffer, so the string must outlive the File and
    // keep its contents unchanged; the non-const reference also keeps temporaries out.
    return File(fmemopen(bytes.data(), bytes.size(), "r"));
}

std::string Frame(const std::string &body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(Transport, AnAnnouncedLengthTakesMemoryOnlyAsItsBytesArrive)
{
    std::string bytes = "Content-Length: 1073741824\r\n\r\n" + std::string(1000, 'x');
    const File in = Input(bytes);
    Transport transport(in.get(), nullptr);
    std::string body;
    // The header promises 1 GiB and 1000 bytes follow, so the stream ends inside the body; the
    // buffer must then still be under 1 MiB.
    EXPECT_EQ(transport.Next(body), Transport::Read::end);
    EXPECT_LT(body.capacity(), std::size_t(1) << 20);
}

TEST(Transport, ABodyOverTheLimitIsPassedOverAndTheNextOneRead)
{
    std::string bytes = Frame(std::string(300, 'y')) + Frame("{\"ok\":1}") +
                        "Content-Length: 18446744073709551615\r\n\r\n{}";
    const File in = Input(bytes);
    Transport transport(in.get(), nullptr, 100);
    std::string body;
    EXPECT_EQ(transport.Next(body), Transport::Read::tooLarge);
    EXPECT_TRUE(body.empty());
    ASSERT_EQ(transport.Next(body), Transport::Read::message);
    EXPECT_EQ(body, "{\"ok\":1}");
    // The last length, 2^64 - 1, is still a 64-bit count, but the input runs out after two bytes
    // of it, so the answer is end and not tooLarge.
    EXPECT_EQ(transport.Next(body), Transport::Read::end);
}

TEST(Transport, LengthsThatAreNotCountsAreBadHeaders)
{
    for (const char *value : {"-1", "99999999999999999999999", "12abc", ""}) {
        SCOPED_TRACE(value);
        // A good frame follows each bad header, so badHeader cannot come from the input merely
        // running out.
        std::string bytes = std::string("Content-Length: ") + value + "\r\n\r\n" + Frame("{}");
        const File in = Input(bytes);
        Transport transport(in.get(), nullptr);
        std::string body;
        EXPECT_EQ(transport.Next(body), Transport::Read::badHeader);
    }
}

// A stream whose writes all fail, as a pipe whose reader has gone.
ssize_t RefuseWrite(void *, const char *, std::size_t) { return -1; }

TEST(Transport, AFailedWriteMarksTheOutputBroken)
{
    cookie_io_functions_t io{};
    io.write = &RefuseWrite;
    const File out(fopencookie(nullptr, "w", io));
    ASSERT_TRUE(out);
    Transport transport(nullptr, out.get());
    EXPECT_FALSE(transport.OutputBroken());
    // stdio buffers so short a message, and RefuseWrite is reached only on a flush; the failure
    // has to show without the stream being closed.
    transport.Write("{\"jsonrpc\":\"2.0\"}");
    EXPECT_TRUE(transport.OutputBroken());
}

} // namespace
