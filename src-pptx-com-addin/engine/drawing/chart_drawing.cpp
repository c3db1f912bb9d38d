/*
 * Holds the lookup tables between element kinds or sides and their JSON names or numbers, and the
 * geometry rules shared by readers of a drawing. A name or code outside its table gives nullopt,
 * which lets the JSON reader report it. Nothing here keeps state between calls.
 */
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src-pptx-com-addin/engine/document/chart_kind.h"

namespace kg::chart {

namespace {

struct KindName {
    ElementKind kind;
    std::string_view name;
};

// Names match exactly, case included. A new kind needs a row and a larger array size; an unfilled
// slot would match the empty string.
constexpr std::array<KindName, 17> kKindNames = {{
    {ElementKind::PlotArea, "PlotArea"},     {ElementKind::Segment, "Segment"},
    {ElementKind::TotalLabel, "TotalLabel"}, {ElementKind::DataLabel, "DataLabel"},
    {ElementKind::AxisLabel, "AxisLabel"},   {ElementKind::Gridline, "Gridline"},
    {ElementKind::AxisTitle, "AxisTitle"},   {ElementKind::Title, "Title"},
    {ElementKind::Subtitle, "Subtitle"},     {ElementKind::Footnote, "Footnote"},
    {ElementKind::Block, "Block"},           {ElementKind::LegendItem, "LegendItem"},
    {ElementKind::Annotation, "Annotation"}, {ElementKind::TextBox, "TextBox"},
    {ElementKind::Point, "Point"},           {ElementKind::Line, "Line"},
    {ElementKind::Other, "Other"},
}};

// The drawing JSON's side numbers, in order.
constexpr std::array<Side, 4> kDrawingSides = {Side::Top, Side::Bottom, Side::Left, Side::Right};

}  // namespace

std::optional<ElementKind> element_kind_from_name(std::string_view name) {
    for (const auto& k : kKindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

std::uint8_t drawing_side_code(Side side) {
    for (std::uint8_t i = 0; i < kDrawingSides.size(); ++i)
        if (kDrawingSides[i] == side) return i;
    return 0;
}

std::optional<Side> side_from_drawing_code(std::uint64_t code) {
    if (code >= kDrawingSides.size()) return std::nullopt;
    return kDrawingSides[code];
}

ElementShape element_shape(const DrawElement& e) {
    // A path wins even over text, and text of zero height is still a text box, not a line.
    if (e.path) return ElementShape::Path;
    if (!e.text && e.stroke && !e.fill && (e.width == 0 || e.height == 0)) return ElementShape::Line;
    if (e.text) return ElementShape::TextBox;
    return ElementShape::Rectangle;
}

double capped_corner_radius(const DrawElement& e, double radius) {
    // Line elements can have negative extents, hence fabs. Bounds of 40 x 10 cap at 5: radius 8
    // becomes 5, 3 stays 3.
    const double cap = std::min(std::fabs(e.width), std::fabs(e.height)) / 2;
    // Written negated because NaN fails every comparison and would slip past `radius <= 0`.
    if (!(radius > 0)) return 0;
    return std::min(radius, cap);
}

ChartDrawing ChartDrawing::make(std::string id, std::string generator, double width, double height) {
    ChartDrawing d;
    d.id = std::move(id);
    d.generator = std::move(generator);
    d.width = width;
    d.height = height;
    return d;
}

void reserve_more_elements(std::vector<DrawElement>& elements, std::size_t more) {
    // With 100 elements, capacity 120 and 30 more, 130 are needed and 180 get reserved.
    const std::size_t needed = elements.size() + more;
    if (needed > elements.capacity())
        elements.reserve(std::max(needed, elements.capacity() + elements.capacity() / 2));
}

std::string drawing_id_for_document(const Json& document) {
    return document_chart_id(document);
}

}  // namespace kg::chart
