/*
 * Picks index texts out of chart element ids by their dashes and tests them against lists of
 * series numbers. For a combo chart the line-or-area test hands over to the list test, which
 * compares parsed numbers, so "+3" and "03" both match 3. A malformed text yields none or false.
 */
#include "src-pptx-com-addin/ui-model/delete_action/element_predicates.h"

#include <algorithm>
#include <charconv>

namespace kg::addin {
namespace {

std::optional<std::uint32_t> predicate_index_text(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The digits are checked already, so this fails for a value above 4294967295.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> split_three_part_id(std::string_view id) {
    const std::size_t first = id.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = id.find('-', first + 1);
    // "dataLabel-2-5" gives ("2", "5"); a fourth part gives none, while empty parts are kept.
    if (second == std::string_view::npos || id.find('-', second + 1) != std::string_view::npos) return std::nullopt;
    return std::pair{std::string(id.substr(first + 1, second - first - 1)), std::string(id.substr(second + 1))};
}

bool series_is_line_or_area(std::string_view chart_type, const std::vector<std::uint32_t>& line_series,
                            std::string_view index_text) {
    if (chart_type == "line" || chart_type == "stackedArea" || chart_type == "stackedArea100") return true;
    return chart_type == "combo" && text_index_in_list(line_series, index_text);
}

bool text_index_in_list(const std::vector<std::uint32_t>& list, std::string_view text) {
    const auto index = predicate_index_text(text);
    return index && std::find(list.begin(), list.end(), *index) != list.end();
}

}  // namespace kg::addin
