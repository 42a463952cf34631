/*
 * Turns the bytes of an arriving request into what HttpCore needs before a worker takes over.
 * scanHead() finds where a head ends in the buffered text, or reports it as incomplete or too
 * large. parseHead() then splits a complete head into the text handed on to httplib and the raw
 * target and fields. framingRefusal() checks those raw fields for a body framing the loop cannot
 * read, declaredBodyLength() and chunkSize() parse the numbers that drive body reading, and
 * refusalReply() builds the closing reply for any refusal. Every function here keeps nothing
 * between calls.
 */
#include "HttpFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace demoshop {

namespace {

// Trims spaces and tabs from both ends and a CR from the end only, so " \tab\r" gives "ab". A text
// of only blanks, or only a CR, gives an empty view (for "\r", last - first + 1 wraps round to 0).
std::string_view withoutBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal is false for texts of different lengths; the cast to unsigned
    // char keeps std::tolower defined for bytes above 127.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A whole number of the given base, and nothing else.
std::optional<std::uint64_t> parsedNumber(std::string_view text, int base)
{
    // std::from_chars takes no sign, blank or prefix, and an overflow gives an error, so "12x", "
    // 12", "+12" and a number past 2^64 - 1 all give nothing; in base 16, "1A" gives 26.
    std::uint64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return value;
}

const char *reasonPhrase(int status)
{
    // Phrases for the statuses the connection loop refuses with; any other status is sent as
    // "Error".
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// The head's lines without their line ends, up to the blank line that ends it.
std::vector<std::string_view> headLines(std::string_view headText)
{
    // Lines are split at LF and a trailing CR is dropped, so a head with bare LF line ends reads
    // the same as one with CRLF; the first empty line ends the head.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < headText.size();) {
        const std::size_t end = headText.find('\n', start);
        std::string_view line = headText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            break;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The request line for httplib, its target's extra "?" escaped; the target as sent, or nothing
// when the line has no target and version.
std::optional<std::string> appendRequestLine(std::string_view requestLine, std::string &out)
{
    // Splits at the first two blanks: "GET /a?b?c HTTP/1.1" is appended as "GET /a?b%3Fc HTTP/1.1"
    // and "/a?b?c" is returned. The method and everything from the second blank on are copied
    // unchanged.
    const std::size_t firstBlank = requestLine.find(' ');
    const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    if (firstBlank == std::string_view::npos || secondBlank == std::string_view::npos) {
        out.append(requestLine); // httplib refuses it
        return std::nullopt;
    }
    std::string target(requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1));
    out.append(requestLine.substr(0, firstBlank + 1));
    // Only this first "?" is kept as the query start; a target without one has no "?" to escape.
    const std::size_t query = target.find('?');
    for (std::size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '?' && i != query)
            out.append("%3F");
        else
            out.push_back(target[i]);
    }
    out.append(requestLine.substr(secondBlank));
    return target;
}

} // namespace

// Counts the lines before the blank line: the request line plus the fields, hence the limit of
// MaxHeaderFields + 1. A line end found at byte MaxHeadSize or later, or a text already past
// MaxHeadSize or holding 102 lines with no blank line yet, is TooLarge at once, without waiting
// for the rest. Every call scans from the start of the text.
HeadScan scanHead(std::string_view text)
{
    std::size_t lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos || end >= HttpCore::MaxHeadSize) {
            const bool over =
                text.size() > HttpCore::MaxHeadSize || lines > HttpCore::MaxHeaderFields + 1;
            return {over ? HeadScan::TooLarge : HeadScan::Incomplete, 0};
        }
        const std::string_view line = text.substr(start, end - start);
        // Only an empty line or a lone CR ends the head; the length returned counts up to and
        // including its LF.
        if (line.empty() || line == "\r") {
            if (lines > HttpCore::MaxHeaderFields + 1)
                return {HeadScan::TooLarge, 0};
            return {HeadScan::Complete, end + 1};
        }
        ++lines;
        start = end + 1;
    }
}

// Rebuilds the head line by line with CRLF ends. The reserve leaves room for one CR per line and a
// few escapes; a longer result just grows the string.
ParsedHead parseHead(std::string_view headText)
{
    const std::vector<std::string_view> lines = headLines(headText);
    ParsedHead parsed;
    parsed.forHttplib.reserve(headText.size() + lines.size() + 16);
    // A head without a request line gets none (httplib refuses it).
    const std::string_view requestLine = lines.empty() ? std::string_view() : lines.front();
    // With an unreadable request line, raw stays empty, so no fields are recorded either, while
    // forHttplib still gets every line for httplib to refuse.
    if (std::optional<std::string> target =
            appendRequestLine(withoutBlanks(requestLine), parsed.forHttplib)) {
        parsed.raw.emplace();
        parsed.raw->target = std::move(*target);
    }
    parsed.forHttplib.append("\r\n");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        parsed.forHttplib.append(line).append("\r\n");
        // A line without a colon is passed on to httplib but is not recorded in raw; names and
        // values are trimmed, and repeated fields are kept in order.
        const std::size_t colon = line.find(':');
        if (parsed.raw && colon != std::string_view::npos) {
            parsed.raw->headers.emplace_back(std::string(withoutBlanks(line.substr(0, colon))),
                                             std::string(withoutBlanks(line.substr(colon + 1))));
        }
    }
    parsed.forHttplib.append("\r\n");
    return parsed;
}

std::optional<Refusal> framingRefusal(const RawHead &head)
{
    // Every occurrence is collected, names compared ignoring case, so repeated headers are caught.
    std::vector<std::string_view> lengths;
    std::vector<std::string_view> codings;
    for (const auto &[name, value] : head.headers) {
        if (sameIgnoringCase(name, "Content-Length"))
            lengths.push_back(withoutBlanks(value));
        else if (sameIgnoringCase(name, "Transfer-Encoding"))
            codings.push_back(withoutBlanks(value));
    }
    const auto badRequest = [](const char *reason) { return std::optional(Refusal{400, reason}); };
    if (!codings.empty() && !lengths.empty())
        return badRequest("both Content-Length and Transfer-Encoding");
    // A single "chunked" is the only coding read; "gzip, chunked" or two Transfer-Encoding fields
    // are refused.
    if (codings.size() > 1 || (codings.size() == 1 && !sameIgnoringCase(codings[0], "chunked")))
        return badRequest("unreadable request body");
    if (lengths.empty())
        return std::nullopt;
    for (std::string_view length : lengths) {
        // Repeats are compared as text: "5" twice is accepted, but "5" and "05" are refused.
        if (length != lengths.front())
            return badRequest("two different Content-Length values");
    }
    const std::optional<std::uint64_t> length = parsedNumber(lengths.front(), 10);
    if (!length)
        return badRequest("unreadable request body");
    // Only a declared length is held to MaxBodySize here; a chunked body has no length to check
    // before reading.
    if (*length > HttpCore::MaxBodySize)
        return Refusal{413, bodyTooLargeReason()};
    return std::nullopt;
}

std::optional<std::uint64_t> declaredBodyLength(const httplib::Request &request)
{
    // No Content-Length means an empty body, the case for a request framed neither way.
    if (!request.has_header("Content-Length"))
        return 0;
    return parsedNumber(withoutBlanks(request.get_header_value("Content-Length")), 10);
}

std::optional<std::uint64_t> chunkSize(std::string_view line)
{
    // Drops any extension after ";" and the trailing CR, then reads hex: "1a;x=y\r" gives 26.
    return parsedNumber(withoutBlanks(line.substr(0, line.find(';'))), 16);
}

std::string bodyTooLargeReason()
{
    // With MaxBodySize at 8 MB this reads "request body over 8388608 bytes".
    return "request body over " + std::to_string(HttpCore::MaxBodySize) + " bytes";
}

std::string refusalReply(const Refusal &refusal)
{
    // The reason goes into the JSON as it is, so it must hold no quote or backslash; the reasons
    // built in this file hold none.
    const std::string body = "{\"error\":\"" + refusal.reason + "\"}";
    // Connection: close matches the loop closing the connection after a refusal; Content-Length
    // counts the JSON body's bytes.
    return "HTTP/1.1 " + std::to_string(refusal.status) + " " + reasonPhrase(refusal.status) +
           "\r\nConnection: close\r\n"
           "Content-Type: application/json; charset=utf-8\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace demoshop
