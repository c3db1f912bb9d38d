/*
 * Traces a drawn axis label back to the data behind it. The side and index come from the element,
 * then the chart type and the axis's id decide whether the value is a category position, a
 * category name, a column's middle, a parsed number or a tick value. Branches that need geometry
 * fetch the layout through cached_chart_layout, so repeated calls for an unchanged document settle
 * it once. When no branch finds a value, the label's own text stands in.
 */
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"

#include "base/ascii_text.h"
#include "base/float_text.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::menu {

namespace {

// The document and measuring key are the inputs the layout was settled from, so the three are
// replaced together. An empty document marks a slot not filled yet; a null layout cannot, because
// it is a valid cached result.
struct LayoutSlot {
    std::optional<Json> document;
    overlay::MeasuringKey measuring;
    std::shared_ptr<const chart::ChartLayout> layout;
};

// The search restarts after each erase, so "1,234,567" loses both commas. An empty `what` has to
// return first: find would match it at 0 forever while erase removed nothing.
std::string remove_all(std::string text, std::string_view what) {
    if (what.empty()) return text;
    for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

}  // namespace

std::shared_ptr<const chart::ChartLayout> cached_chart_layout(const Json& document) {
    thread_local LayoutSlot slot;
    const overlay::MeasuringKey measuring = overlay::platform_measuring_key();
    if (slot.document && slot.measuring == measuring && same_json_exactly(*slot.document, document)) return slot.layout;
    // The layout is settled before the keys are stored, so an exception thrown while settling
    // leaves the former entry matching its own keys.
    slot.layout = overlay::settled_overlay_layout(document);
    slot.document = document;
    slot.measuring = measuring;
    return slot.layout;
}

// With prefix "$" and postfix "k", "$1,234k" becomes "1,234" and then "1234". A prefix or postfix
// that the text does not carry is skipped, not treated as a failure.
std::optional<double> parse_formatted_number(std::string_view text, const Json* custom_format) {
    std::string rest(text);
    std::string separator = ",";
    if (custom_format && custom_format->is_object()) {
        auto prefix = custom_format->find("prefix");
        if (prefix != custom_format->end() && prefix->is_string() && rest.starts_with(prefix->get<std::string>()))
            rest.erase(0, prefix->get_ref<const std::string&>().size());
        auto postfix = custom_format->find("postfix");
        if (postfix != custom_format->end() && postfix->is_string() && rest.ends_with(postfix->get<std::string>()))
            rest.erase(rest.size() - postfix->get_ref<const std::string&>().size());
        auto sep = custom_format->find("thousandSeparator");
        if (sep != custom_format->end() && sep->is_string()) separator = sep->get<std::string>();
    }
    // The separator goes last, because a prefix or postfix may contain it and would then no longer
    // match.
    rest = remove_all(std::move(rest), separator);
    return parse_float_text(trim_ascii_space(rest));
}

AttributeMap axis_label_data(const Json& document, const chart::DrawElement& element) {
    const std::string side(element_side_text(element));
    std::string index = element.id;
    // The index is what follows the last dash of the id, or the whole id without one. Text that is
    // no number stays in `index` but counts as position 0 in `k`.
    if (const auto dash = index.rfind('-'); dash != std::string::npos) index = index.substr(dash + 1);
    const std::uint64_t k = parse_index_u64(index).value_or(0);
    const Json* axis_id = json_at_pointer(document, "/axes/" + side + "/id");
    const bool domain = axis_id && axis_id->is_string() && *axis_id == "domain";
    const bool hp = element.category.has_value();
    const std::string_view type = chart_type_of(document);
    const std::string text = element_text(element);

    std::optional<std::string> value;
    auto category_at = [&](std::uint64_t position) -> std::optional<std::string> {
        auto layout = cached_chart_layout(document);
        if (!layout) return std::nullopt;
        const auto& labels = layout->context.model.category_labels;
        if (position >= labels.size()) return std::nullopt;
        return labels[position];
    };
    // These types report the category's position, not its name.
    if (domain && hp && (type == "combo" || type == "line" || type == "stackedArea" || type == "stackedArea100")) {
        value = std::to_string(*element.category);
    } else if (domain && (type == "mekko" || type == "barMekko")) {
        // A Mekko column: its middle in percent of the axis, and its place
        // among the columns left to right.
        if (auto layout = cached_chart_layout(document))
            if (auto columns = chart::mekko_column_widths(layout->context.model); columns && k < columns->size()) {
                const chart::MekkoColumn column = (*columns)[std::size_t(k)];
                // Counting the columns that start further left gives the drawn order, whatever the
                // vector's order is. A column from 0.25 to 0.75 with one column before it gets
                // index "1" and the value 50.
                std::size_t before = 0;
                for (const chart::MekkoColumn& other : *columns) before += other.start < column.start ? 1 : 0;
                index = std::to_string(before);
                value = number_text((column.start + column.end) * 0.5 * 100);
            }
    } else if (domain && (type == "scatter" || type == "bubble")) {
        const Json* format = json_at_pointer(document, "/axes/" + side + "/labels/numberFormat/customFormat");
        // The label shows a formatted number, so the axis's own format is undone first; text that
        // still does not parse is passed on unchanged.
        const auto number = parse_formatted_number(text, format);
        value = number ? number_text(*number) : text;
    } else if (domain || hp) {
        value = category_at(hp ? *element.category : k);
    } else if (auto layout = cached_chart_layout(document)) {
        // The secondary axis' labels count its own ticks.
        const bool secondary = axis_id && axis_id->is_string() && *axis_id == "secondaryRange" && layout->secondary_scale;
        const std::vector<chart::TickPixel> ticks =
            secondary ? layout->secondary_scale->ticks() : layout->value_scale.ticks();
        if (k < ticks.size()) value = number_text(ticks[k].value);
    }
    // Without a category the text is taken for a number and loses its commas, "1,200" becoming
    // "1200"; a category's text keeps them.
    if (!value) value = hp ? text : remove_all(text, ",");
    return AttributeMap{{"data-axis-position", side}, {"data-label-index", index}, {"data-value-original", *value}};
}

}  // namespace kg::addin::menu
