/*
 * Turns a query string or form body into an ordered list of decoded key/value pairs. parse()
 * splits the text on "&", decodes each side with percentDecode(), and normalises keys with
 * mangleKey(). The lookups then search that list from the newest pair back.
 */
#include "FormData.h"

#include <algorithm>

namespace demoshop {

namespace {

// Gives the value of one hex digit in either case; -1 tells percentDecode() that the "%" does not
// start an escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Normalisation runs after decoding, so "%20a%2Eb" and " a.b" both become "a_b". A key made only
// of blanks comes back empty, and parse() skips it.
std::string mangleKey(std::string key)
{
    const auto start = key.find_first_not_of(' ');
    key.erase(0, start == std::string::npos ? key.size() : start);
    for (char &c : key) {
        if (c == ' ' || c == '.')
            c = '_';
    }
    return key;
}

} // namespace

std::string percentDecode(std::string_view text, bool plusIsBlank)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsBlank) {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormData FormData::parse(std::string_view text)
{
    FormData data;
    std::size_t start = 0;
    // The "<=" lets the last segment end at text.size(). After it, start becomes size+1 and the
    // loop ends, so "a=1&" yields one item and the trailing empty segment is skipped.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view segment = text.substr(start, end - start);
        start = end + 1;
        if (segment.empty())
            continue;
        const std::size_t eq = segment.find('=');
        std::string key = mangleKey(percentDecode(segment.substr(0, eq), true));
        if (key.empty())
            continue;
        std::string value = eq == std::string_view::npos
                                ? std::string()
                                : percentDecode(segment.substr(eq + 1), true);
        data.m_items.emplace_back(std::move(key), std::move(value));
    }
    return data;
}

std::string FormData::firstKey() const
{
    return m_items.empty() ? std::string() : m_items.front().first;
}

bool FormData::has(std::string_view key) const
{
    return find(key).has_value();
}

std::optional<std::string> FormData::find(std::string_view key) const
{
    // Searching from the back makes the last occurrence of a repeated key win.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return std::nullopt;
}

std::string FormData::value(std::string_view key) const
{
    return find(key).value_or(std::string());
}

} // namespace demoshop
