// What the mappers of think-cell charts share: the context the map entry
// hands them, their result, and the keys of a chart document they all
// write (colours through the slide's theme, fonts, number formats, value
// axes, the canvas). None of these fails or warns.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/tc/tc_document.h"

namespace kg::tc {

struct MapContext {
    std::optional<double> font_size;
    std::optional<std::string> font_colour;
    const std::map<std::string, std::string>* theme_colours = nullptr;
    const std::map<std::string, std::string>* shape_texts = nullptr;
    std::optional<std::string> font_family;
    double width_pt = 1, height_pt = 1;
    bool has_legend = false;
};

struct TcConversion {
    Json document;
    std::vector<std::string> warnings;  // in the order they arose
    std::string chart_type;
};

// A mapper's failure: an English sentence.
struct MapFailure {
    std::string text;
};

inline constexpr const char* kPaletteWarning = "some series colours were not in the file and use the default palette";

// The default document of the chart type without its id; MapFailure "no
// default document for the chart type" when there is none.
Result<Json, MapFailure> base_document(std::string_view chart_type);
// canvas.width and .height: points to pixels at 96 per inch, rounded half
// away from zero.
void set_canvas_size(Json& document, double width_pt, double height_pt);
std::optional<std::string> resolve_colour(const TcColour& colour, const std::map<std::string, std::string>& theme);
void set_font(Json& object, const std::optional<std::string>& family, std::optional<double> size,
              const std::optional<std::string>& colour);
Json custom_number_format_json(const TcNumberFormat& format);
Json custom_number_format_object(const TcNumberFormat& format);
std::string escape_title_text(std::string_view text);
void map_axis(Json& axis, const TcValueAxis& tc_axis, const MapContext& context, const std::optional<std::string>& label_colour);
// One JSON value per colour: the colour text, or the palette's entry at
// (start + i) mod its length, or "#888888" with an empty palette.
Json colours_with_default_palette(const std::vector<std::optional<std::string>>& colours, const Json& palette, std::size_t start);
// Takes the axis stored under `from` out of `axes` and prepares it for the
// side `to` (position, title id and rotation, the domain axis' label
// position); the caller stores it.
Json move_axis_to_side(Json& axes, std::string_view from, std::string_view to);
// Where a style override of series `series` at point `index` goes.
Json& series_override_slot(Json& document, std::string_view chart_type, std::size_t series, std::size_t index);
// Whether an arrow of that kind can be carried over onto the chart type.
bool arrow_supported_on(std::string_view chart_type, bool level_difference);
// The default document's legend colours (an empty array when not an array).
Json default_palette(const Json& document);

}  // namespace kg::tc
