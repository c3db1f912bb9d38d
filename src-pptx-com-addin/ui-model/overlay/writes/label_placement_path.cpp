/*
 * Turns an element id into a document path by peeling off a known prefix, parsing the numbers
 * behind it and splicing them into a form picked by `chartType`. Nothing is written and the
 * document is read for its chart type only, so a path can come back for an override that does not
 * exist yet. The order of the tests matters: direct labels are settled before the chart type is
 * looked at, and the bar form is what remains when no other type matches.
 */
#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

namespace {

// Printing the parsed number again, rather than copying the id's text, means the path holds plain
// decimal digits.
std::optional<std::string> number(std::string_view text) {
    const auto n = parse_u32_text(text);
    return n ? std::optional(std::to_string(*n)) : std::nullopt;
}

// A missing or non-string `chartType` gives an empty string, which matches no named type and so
// ends at the bar form.
std::string chart_type(const Json& document) {
    if (!document.is_object()) return {};
    const auto it = document.find("chartType");
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::string> label_placement_path_for_id(const Json& document,
                                                       const std::vector<bool>& combo_line_series,
                                                       std::string_view id) {
    constexpr std::string_view kDirect = "directLabel-", kData = "dataLabel-", kTotal = "totalLabel-";
    if (id.starts_with(kDirect)) {
        const auto n = number(id.substr(kDirect.size()));
        if (!n) return std::nullopt;
        return "directLabels.overrides." + *n + ".manualPlacement";
    }
    const std::string type = chart_type(document);
    // Stands after the direct label branch, so a pie or donut still gets paths for its direct
    // labels.
    if (type == "donut" || type == "pie") return std::nullopt;
    if (id.starts_with(kData)) {
        const std::string_view rest = id.substr(kData.size());
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        const auto a = number(rest.substr(0, dash));
        const std::string_view b_text = rest.substr(dash + 1);
        // Tested before the second part is parsed as a number, since "total" would fail there; on
        // other chart types it does fail and gives none.
        if (type == "waterfall" && b_text == "total") {
            if (!a) return std::nullopt;
            return "waterfall.overrides." + *a + ".total.dataLabel.manualPlacement";
        }
        const auto b = number(b_text);
        if (!a || !b) return std::nullopt;
        // The two numbers swap places: `dataLabel-4-1` on a line chart gives
        // `line.dataLabels.overrides.1.4.manualPlacement`.
        const auto line_form = [&] { return "line.dataLabels.overrides." + *b + "." + *a + ".manualPlacement"; };
        if (type == "line") return line_form();
        if (type == "combo") {
            // `b` came from this same text, so the parse has a value here. A series index beyond
            // the list counts as a bar, not a line.
            const std::size_t series = *parse_u32_text(b_text);
            if (series < combo_line_series.size() && combo_line_series[series]) return line_form();
        }
        if (type == "mekko" || type == "barMekko" || type == "waterfall")
            return type + ".overrides." + *a + "." + *b + ".dataLabel.manualPlacement";
        if (type == "bubble" || type == "scatter") return "scatter.dataLabels.overrides." + *a + ".manualPlacement";
        if (type == "stackedArea" || type == "stackedArea100")
            return "area.dataLabels.overrides." + *b + "." + *a + ".manualPlacement";
        return "bar.series." + *b + ".overrides." + *a + ".dataLabel.manualPlacement";
    }
    // Line, bubble and scatter charts drop through to none here, as do ids with an unknown prefix.
    if (id.starts_with(kTotal) && type != "line" && type != "bubble" && type != "scatter") {
        const std::string_view rest = id.substr(kTotal.size());
        const std::size_t dash = rest.find('-');
        if (dash != std::string_view::npos) {
            const auto a = number(rest.substr(0, dash)), b = number(rest.substr(dash + 1));
            if (!a || !b) return std::nullopt;
            return "annotations.totals.overrides." + *a + "." + *b + ".manualPlacement";
        }
        const auto n = number(rest);
        if (!n) return std::nullopt;
        return "annotations.totals.overrides." + *n + ".manualPlacement";
    }
    return std::nullopt;
}

bool is_direct_label_override_path(std::string_view path) {
    constexpr std::string_view kHead = "directLabels.overrides.", kTail = ".manualPlacement";
    // The length test demands at least one digit. It also refuses
    // `directLabels.overrides.manualPlacement`, where head and tail match by sharing one dot and
    // the length computed below would wrap around.
    if (!path.starts_with(kHead) || !path.ends_with(kTail) || path.size() <= kHead.size() + kTail.size()) return false;
    const std::string_view digits = path.substr(kHead.size(), path.size() - kHead.size() - kTail.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace kg::addin::overlay
