// SPDX-License-Identifier: MIT
#ifndef KORVAX_LSP_TRANSPORT_H
#define KORVAX_LSP_TRANSPORT_H

// JSON-RPC framing over a byte stream: "Content-Length: N" headers, a blank
// line, N bytes of body. Reading is done by one thread; writing may come
// from several and is serialised.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korvaxlsp {

class Transport {
public:
    // The largest body read unless told otherwise.
    static constexpr std::size_t kDefaultMaxBody = std::size_t(1) << 30;

    Transport(std::FILE *in, std::FILE *out, std::size_t maxBody = kDefaultMaxBody)
        : m_in(in), m_out(out), m_maxBody(maxBody)
    {
    }

    enum class Read { message, badHeader, tooLarge, end };
    // The next message's body; badHeader when its header could not be
    // understood (the reader has moved past it), tooLarge when the body it
    // announces is longer than the limit (its bytes are passed over, never
    // held), end at the end of input. The body grows as its bytes arrive:
    // an announced length alone takes no memory.
    Read Next(std::string &body);
    std::size_t MaxBody() const { return m_maxBody; }

    void Write(std::string_view body);

    // A body handed over in pieces, for an answer too large to hold whole:
    // produce is called twice, once to count the bytes for the header and
    // once to write them, and must give the same bytes both times.
    using Put = std::function<void(std::string_view)>;
    using Producer = std::function<void(const Put &put)>;
    void Write(const Producer &produce);

    // Whether a write has failed (the client closed the server's output):
    // nothing more can be answered.
    bool OutputBroken() const { return m_broken; }

private:
    std::FILE *m_in;
    std::FILE *m_out;
    std::size_t m_maxBody;
    std::mutex m_write;
    std::atomic<bool> m_broken = false;
};

} // namespace korvaxlsp

#endif
