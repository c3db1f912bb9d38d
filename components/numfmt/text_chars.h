// Character-level helpers for format codes: splitting UTF-8 into characters,
// counting them, currency signs. Internal to the number formats (trimming and
// ASCII case helpers come from core/value.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet::numfmt_detail {

// The characters of a UTF-8 text, each a view of its bytes. A byte that does
// not start a well-formed sequence stands alone, so nothing is lost.
std::vector<std::string_view> utf8_chars(std::string_view text);

// Number of characters as utf8_chars counts them, stopping once `limit` is
// reached (codes are only ever compared with a small bound).
std::size_t utf8_char_count(std::string_view text, std::size_t limit);

// One of $ ¢ £ ¥ ฿ ₩ ₪ ₫ € ₹ ₽.
bool is_currency_sign(std::string_view ch);

}  // namespace kg::sheet::numfmt_detail
