/*
 * Moves the style objects out of a document into the model's `StyleObjects`, then serves parts of
 * them by reference. The move empties the places it takes from, so it has to run after the readers
 * that need those parts of the same document. The accessors return references into the model,
 * which must outlive them.
 */
#include "src-pptx-com-addin/engine/model/text_styles.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

namespace {

// The member moved out of an object, or null.
Json take_member(Json& object, std::string_view key) {
    if (!object.is_object()) return Json();
    const auto it = object.find(key);
    // The key stays in the object with a moved-from value, so taking the same member twice does
    // not give it twice.
    return it == object.end() ? Json() : std::move(*it);
}

}  // namespace

StyleObjects take_style_objects(Json& document, std::string_view type) {
    StyleObjects styles;
    styles.title = take_member(document, "title");
    styles.subtitle = take_member(document, "subtitle");
    styles.footnote = take_member(document, "footnote");
    styles.axes = take_member(document, "axes");
    // The whole parent moves into a local, and what is not picked from it is dropped on return.
    // `read_totals_options` run on this document afterwards would no longer find its settings;
    // `legend` and `bar` are treated alike.
    Json annotations = take_member(document, "annotations");
    styles.totals = take_member(annotations, "totals");
    styles.data_labels = take_member(annotations, "dataLabels");
    Json legend = take_member(document, "legend");
    styles.legend_text = take_member(legend, "text");
    styles.area = take_member(document, "area");
    styles.line = take_member(document, "line");
    styles.series_labels = take_member(document, "seriesLabels");
    styles.multilines = take_member(document, "multilines");
    Json bar = take_member(document, "bar");
    styles.bar_series = take_member(bar, "series");
    if (type == "mekko" || type == "barMekko" || type == "waterfall") {
        Json own = take_member(document, type);
        styles.type_overrides = take_member(own, "overrides");
    }
    return styles;
}

const Json& title_block_style(const ChartModel& model, std::string_view key) {
    if (key == "title") return model.styles.title;
    if (key == "subtitle") return model.styles.subtitle;
    if (key == "footnote") return model.styles.footnote;
    return json_null();
}

const Json& axis_title_style(const ChartModel& model, Side side) {
    return json_path(model.styles.axes, {side_name(side), "axisTitle"});
}

const Json& free_text_style(const ChartModel& model, std::size_t index) {
    return json_element(model.styles.multilines, index);
}

}  // namespace kg::chart
