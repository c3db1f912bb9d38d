/*
 * Builds element ids and keys by joining a fixed prefix, a side name and decimal indices. Each
 * function depends on its arguments alone, so the same place in the chart gets the same text on
 * every rebuild.
 */
#include "src-pptx-com-addin/engine/drawing/element_ids.h"

namespace kg::chart::element_id {

namespace {
std::string side_text(Side side) { return std::string(side_name(side)); }
}  // namespace

std::string axis_line(Side side) { return "axisLine-" + side_text(side); }

std::string tick_mark(Side side, std::uint64_t i) {
    return "tickMark-" + side_text(side) + "-" + std::to_string(i);
}

// Carries no side: tick 3 on the left and tick 3 on the bottom share this key, and only their ids
// differ.
std::string tick_mark_key(std::uint64_t i) { return "tickMark " + std::to_string(i); }

std::string axis_title(Side side) { return "axisTitle-" + side_text(side); }

// Category comes first: category 2, series 0 gives "segment-2-0".
std::string segment(std::uint64_t category, std::uint64_t series) {
    return "segment-" + std::to_string(category) + "-" + std::to_string(series);
}

// "total" stands where segment() puts a number, so the two forms cannot collide.
std::string segment_total(std::uint64_t category) {
    return "segment-" + std::to_string(category) + "-total";
}

std::string waterfall_connector(std::uint64_t i) { return "waterfallConnector-" + std::to_string(i); }

std::string waterfall_connector_key(std::uint64_t i) {
    return "waterfall-connector-" + std::to_string(i);
}

std::string data_label_background(std::uint64_t category, std::string_view series) {
    return "dataLabelBackground-" + std::to_string(category) + "-" + std::string(series);
}

std::string leadline(std::uint64_t category, std::string_view series) {
    return "leadline-" + std::to_string(category) + "-" + std::string(series);
}

std::string text_box(std::string_view multilines_id) { return "textBox-" + std::string(multilines_id); }

}  // namespace kg::chart::element_id
