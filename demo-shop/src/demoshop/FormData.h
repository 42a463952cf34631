#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demoshop {

// Percent-decoding as PHP's urldecode does it: "%" and two hex digits become that byte, any
// other "%" stays as it is; with plusIsBlank a "+" becomes a blank.
[[nodiscard]] std::string percentDecode(std::string_view text, bool plusIsBlank);

// A query string or a form body decoded the way a PHP server fills $_GET and $_POST:
// - the text is split on "&"; empty segments are skipped;
// - each segment splits at its first "="; a segment without "=" is a key with the empty value;
// - "+" is a blank and %XX escapes are decoded in keys and values (invalid escapes stay);
// - in key names leading blanks are dropped and the remaining blanks and dots become "_";
//   a segment whose key ends up empty is skipped;
// - a key given twice keeps every occurrence in items(), and value() answers the last one.
// Bracket keys ("a[]", "a[b]") are not turned into arrays: they stay plain keys.
class FormData final
{
public:
    using Item = std::pair<std::string, std::string>;

    [[nodiscard]] static FormData parse(std::string_view text);

    [[nodiscard]] bool empty() const { return m_items.empty(); }
    [[nodiscard]] const std::vector<Item> &items() const { return m_items; }
    // The first key in the text ("GET_setting" for "GET_setting&x=1"); empty when none.
    [[nodiscard]] std::string firstKey() const;
    [[nodiscard]] bool has(std::string_view key) const;
    // The last value given for the key, or nothing.
    [[nodiscard]] std::optional<std::string> find(std::string_view key) const;
    // The last value given for the key, or the empty text.
    [[nodiscard]] std::string value(std::string_view key) const;

private:
    std::vector<Item> m_items;
};

} // namespace demoshop
