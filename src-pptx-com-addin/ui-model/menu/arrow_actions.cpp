#include "src-pptx-com-addin/ui-model/menu/arrow_actions.h"

#include <algorithm>
#include <vector>

#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"

namespace kg::addin::menu {

namespace {

bool is_one_of(std::string_view type, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), type) != names.end();
}

// A JSON whole number that is not negative.
std::optional<std::uint64_t> json_index(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return std::uint64_t(value.get<std::int64_t>());
    return std::nullopt;
}

// b + 1 inside the categories (a count of 0 counts 2), else b - 1, else b.
std::uint32_t neighbour_column(const ChartMenuState& facts, std::uint32_t b) {
    const std::uint64_t count = facts.category_count == 0 ? 2 : facts.category_count;
    if (std::uint64_t(b) + 1 < count) return b + 1;
    return b == 0 ? 0 : b - 1;
}

// The series a clustered arrow walks: a combo's bar series, else the
// chart's series.
std::vector<std::uint32_t> arrow_series_order(const MenuContext& context) {
    if (chart_type_of(context.document) == "combo") return context.state.combo_bar_series;
    if (!context.state.series_indices.empty()) return context.state.series_indices;
    std::vector<std::uint32_t> out;
    for (std::uint64_t s = 0; s < context.state.series_count && s <= UINT32_MAX; ++s) out.push_back(std::uint32_t(s));
    return out;
}

}  // namespace

bool arrow_chart_type(const Json& document) {
    return is_one_of(chart_type_of(document), {"line", "combo", "barMekko", "waterfall", "stackedBar", "stackedArea",
                                               "clusteredBar", "stackedBar100", "stackedArea100"});
}

Json element_selector_json(std::uint32_t column, Json series, std::string_view kind) {
    return Json{{"columnIndex", column}, {"seriesIndex", std::move(series)}, {"type", std::string(kind)}};
}

Json series_index_or_default(const MenuContext& context, const std::optional<Json>& series) {
    if (series) return *series;
    if (is_one_of(chart_type_of(context.document), {"combo", "barMekko", "waterfall", "stackedBar", "stackedBar100"}))
        return nullptr;
    return 0;
}

std::array<Json, 2> category_anchor_pair(const ChartMenuState& facts, bool has_hit, std::uint32_t b,
                                         const Json& s) {
    if (!has_hit) return {element_selector_json(0, nullptr, "barTop"), element_selector_json(1, nullptr, "barTop")};
    const std::uint32_t g = neighbour_column(facts, b);
    if (g != b) return {element_selector_json(b, s, "barTop"), element_selector_json(g, s, "barTop")};
    const std::uint64_t n = facts.series_count == 0 ? 1 : facts.series_count;
    const auto index = json_index(s);
    if (n == 1 && (s.is_null() || (index && *index == 0)))
        return {element_selector_json(b, s, "barTop"), element_selector_json(b, s, "barTop")};
    Json first = s;
    if ((s.is_null() || (index && *index == n - 1)) && n > 1) first = n - 2;
    return {element_selector_json(b, std::move(first), "barTop"), element_selector_json(b, nullptr, "barTop")};
}

std::array<Json, 2> anchor_pair_for_hit(const MenuContext& context, bool has_hit, std::uint32_t b, const Json& s) {
    const std::vector<std::uint32_t>& order = context.state.mekko_column_order;
    if (chart_type_of(context.document) != "barMekko" || order.empty())
        return category_anchor_pair(context.state, has_hit, b, s);
    const std::string kind = hit_label_anchor_kind(context, s);
    if (has_hit) {
        auto it = std::find(order.begin(), order.end(), b);
        if (it != order.end()) {
            const std::size_t i = std::size_t(it - order.begin());
            const std::size_t j = i + 1 < order.size() ? i + 1 : (i == 0 ? 0 : i - 1);
            if (order[j] != b) return {element_selector_json(b, s, kind), element_selector_json(order[j], s, kind)};
        }
    }
    const std::uint32_t second = order.size() > 1 ? order[1] : (order[0] != 0 ? 1 : 0);
    return {element_selector_json(order[0], s, kind), element_selector_json(second, s, kind)};
}

std::array<std::uint32_t, 2> element_index_selector(const MenuContext& context, bool has_hit, std::uint32_t b) {
    const std::array<Json, 2> pair = anchor_pair_for_hit(context, has_hit, b, nullptr);
    auto column = [](const Json& anchor, std::uint32_t fallback) {
        const Json* c = json_member(&anchor, "columnIndex");
        const auto index = c ? json_index(*c) : std::nullopt;
        return index && *index <= UINT32_MAX ? std::uint32_t(*index) : fallback;
    };
    return {column(pair[0], 0), column(pair[1], 1)};
}

Json level_arrow_object(const MenuContext& context, bool has_hit, std::uint32_t b, Json s, bool use_selection) {
    const Json& document = context.document;
    const std::string_view type = chart_type_of(document);
    std::array<Json, 2> anchors;
    bool chosen = false;
    if (use_selection) {
        if (std::vector<Json> selected = element_anchor_selectors(context, bar_elements(context.targets));
            selected.size() == 2) {
            anchors = {std::move(selected[0]), std::move(selected[1])};
            chosen = true;
        }
    }
    if (!chosen) {
        const std::uint32_t c1 = has_hit ? b : 0;
        const std::uint32_t c2 = has_hit ? neighbour_column(context.state, b) : 1;
        if (type == "combo") {
            const auto index = json_index(s);
            const char* kind =
                index && *index <= UINT32_MAX && series_is_line(context.state, std::uint32_t(*index)) ? "linePoint" : "barTop";
            anchors = {element_selector_json(c1, s, kind), element_selector_json(c2, s, kind)};
        } else if (type == "clusteredBar") {
            anchors = {element_selector_json(c1, s, "barTop"), element_selector_json(c2, s, "barTop")};
        } else if (type == "stackedBar" || type == "stackedBar100") {
            anchors = category_anchor_pair(context.state, has_hit, b, s);
        } else if (type == "barMekko") {
            anchors = anchor_pair_for_hit(context, has_hit, b, s);
        } else if (type == "waterfall") {
            const std::uint32_t w1 = has_hit ? b : 0;
            const std::uint32_t w2 = has_hit ? (b == UINT32_MAX ? b : b + 1) : 1;
            anchors = anchor_point_selectors(context, s, w1, w2);
        } else if (type == "line" || type == "stackedArea" || type == "stackedArea100") {
            anchors = {element_selector_json(0, s, "linePoint"), element_selector_json(1, s, "linePoint")};
        } else {
            anchors = {element_selector_json(0, nullptr, "barTop"), element_selector_json(1, nullptr, "barTop")};
        }
    }
    Json object{{"anchorPoints", Json::array({std::move(anchors[0]), std::move(anchors[1])})},
                {"verticalLinePositionIndex", nullptr},
                {"displayMode", "percentage"},
                {"label", ""},
                {"fontSize", 8}};
    return arrow_base_style(document, std::move(object));
}

std::optional<EditCommand> arrow_actions(const MenuContext& context, std::string_view label,
                                         std::optional<ElementSelector> selector) {
    const Json& document = context.document;
    if (!arrow_chart_type(document)) return std::nullopt;
    // Any label but the level and difference arrows' commands makes a CAGR arrow.
    const ArrowKind kind = arrow_kind_of_show_command(label).value_or(ArrowKind::Cagr);
    Json object;
    if (kind == ArrowKind::Level) {
        object = level_arrow_object(context, selector.has_value(), selector ? selector->column_index : 0,
                                    selector ? selector->series_index.value_or(Json()) : Json(), true);
    } else {
        const bool difference = kind == ArrowKind::Difference;
        const bool clustered = clustered_bars(document);
        const std::vector<std::uint32_t> order = arrow_series_order(context);
        const bool single_clusters = clustered && context.state.category_count == 1 && order.size() >= 2;
        const bool mekko = chart_type_of(document) == "barMekko";
        std::uint32_t start = 0, end = 1;
        Json start_series, end_series;
        if (!selector) {
            if (single_clusters) {
                start = end = 0;
                start_series = order[0];
                end_series = order[1];
            } else if (difference && mekko) {
                const auto columns = element_index_selector(context, false, 0);
                start = columns[0];
                end = columns[1];
            } else if (clustered && !order.empty()) {
                start_series = end_series = order[0];
            }
        } else {
            const std::uint32_t c = selector->column_index;
            const Json& s = selector->series_index ? *selector->series_index : Json();
            Json x;
            if (const auto index = json_index(s); clustered && index) {
                if (std::find(order.begin(), order.end(), *index) != order.end()) x = *index;
                else if (!order.empty()) x = order[0];
            }
            std::vector<ElementSelector> bars = bar_elements(context.targets);
            if (bars.size() >= 2) {
                const std::vector<std::uint32_t>& mekko_order = context.state.mekko_column_order;
                auto place = [&](std::uint32_t column) -> std::uint64_t {
                    if (!mekko) return column;
                    auto it = std::find(mekko_order.begin(), mekko_order.end(), column);
                    return it == mekko_order.end() ? column : std::uint64_t(it - mekko_order.begin());
                };
                std::stable_sort(bars.begin(), bars.end(), [&](const ElementSelector& a, const ElementSelector& b) {
                    return place(a.column_index) < place(b.column_index);
                });
                start = bars.front().column_index;
                end = bars.back().column_index;
                const Json* first_series = bars.front().series_index ? &*bars.front().series_index : nullptr;
                const Json* last_series = bars.back().series_index ? &*bars.back().series_index : nullptr;
                start_series = json_value_or(first_series, x);
                end_series = json_value_or(last_series, x);
            } else if (single_clusters) {
                std::size_t i = 0;
                if (const auto index = json_index(x))
                    if (auto it = std::find(order.begin(), order.end(), *index); it != order.end())
                        i = std::size_t(it - order.begin());
                start = end = 0;
                start_series = order[i];
                end_series = order[(i + 1) % order.size()];
            } else if (mekko && difference) {
                const auto columns = element_index_selector(context, true, c);
                start = columns[0];
                end = columns[1];
            } else {
                start = 0;
                end = c == 0 ? 1 : c;
                start_series = end_series = x;
            }
            if (mekko) start_series = end_series = nullptr;
        }
        object = Json{{"start", start}, {"end", end}, {"startSeries", start_series}, {"endSeries", end_series}};
        if (difference) object["displayMode"] = "percentage";
        else if (selector) {
            object["label"] = "";
            object["fontSize"] = 8;
        }
        object = arrow_base_style(document, std::move(object));
    }
    const std::string id = new_arrow_id(document);
    return make_create_object_property_command(arrow_kind_path(kind) + "." + id, std::move(object));
}

}  // namespace kg::addin::menu
