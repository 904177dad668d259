#ifndef KORVAX_LSP_TRANSPORT_H
#define KORVAX_LSP_TRANSPORT_H

// JSON-RPC framing over a byte stream: "Content-Length: N" headers, a blank
// line, N bytes of body. Reading is done by one thread; writing may come
// from several and is serialised.

#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korvaxlsp {

class Transport {
public:
    Transport(std::FILE *in, std::FILE *out) : m_in(in), m_out(out) {}

    enum class Read { message, badHeader, end };
    // The next message's body; badHeader when its header could not be
    // understood (the reader has moved past it), end at the end of input.
    Read Next(std::string &body);

    void Write(std::string_view body);

    // A body handed over in pieces, for an answer too large to hold whole:
    // produce is called twice, once to count the bytes for the header and
    // once to write them, and must give the same bytes both times.
    using Put = std::function<void(std::string_view)>;
    using Producer = std::function<void(const Put &put)>;
    void Write(const Producer &produce);

private:
    std::FILE *m_in;
    std::FILE *m_out;
    std::mutex m_write;
};

} // namespace korvaxlsp

#endif
