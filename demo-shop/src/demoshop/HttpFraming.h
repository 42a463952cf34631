#pragma once

// How the demo shop's connection loop (HttpCore) frames a request: where its head ends and
// whether it is too large, how the head is handed on to httplib, how the body's framing is read
// and which framings are refused, and the reply a refusal sends.

#include "demoshop/HttpCore.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demoshop {

// How far the head at the start of the text has arrived.
struct HeadScan
{
    enum State {
        Incomplete,
        Complete,
        TooLarge, // past HttpCore::MaxHeadSize bytes or HttpCore::MaxHeaderFields fields
    };
    State state = Incomplete;
    std::size_t length = 0; // of a complete head, its blank line included
};

[[nodiscard]] HeadScan scanHead(std::string_view text);

// A request refused before its handler: the reply's status and the reason it gives.
struct Refusal
{
    int status = 400;
    std::string reason;
};

// A whole head (scanHead() found it Complete) as httplib is to read it, and as it was sent.
struct ParsedHead
{
    // Every line ending in CRLF, and every "?" of the target after the first escaped as "%3F".
    std::string forHttplib;
    // The target and fields as sent; nothing when the request line is unreadable (httplib then
    // refuses the request itself).
    std::optional<RawHead> raw;
};

[[nodiscard]] ParsedHead parseHead(std::string_view headText);

// Why a head's framing of its body is refused (400, or 413 for a body too large), or nothing:
// Content-Length and Transfer-Encoding together, two different lengths, a transfer coding other
// than chunked, or a length that is no number.
[[nodiscard]] std::optional<Refusal> framingRefusal(const RawHead &head);

// The body's length as the head declares it: 0 without a Content-Length, nothing when it is
// not a number.
[[nodiscard]] std::optional<std::uint64_t> declaredBodyLength(const httplib::Request &request);

// The size a line of a chunked body declares (its extensions ignored), or nothing.
[[nodiscard]] std::optional<std::uint64_t> chunkSize(std::string_view line);

// The reason given for a body over HttpCore::MaxBodySize.
[[nodiscard]] std::string bodyTooLargeReason();

// The whole reply of a refusal: the status and a small JSON body, and the connection closes.
[[nodiscard]] std::string refusalReply(const Refusal &refusal);

} // namespace demoshop
