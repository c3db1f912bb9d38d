// Pictures, shapes, sparklines and slicers: the drawing objects of a sheet
// other than charts.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

struct Image {
    std::uint32_t id = 0;
    Anchor anchor;
    std::vector<std::uint8_t> data;  // the encoded picture
    std::string mime;
    std::string alt;
};

// The alternative text of the picture a sheet's background puts at A1: it
// marks that picture as the background, the one a new background replaces.
inline constexpr std::string_view kSheetBackgroundAlt = "Sheet background";

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Ellipse, Triangle, Line, Arrow, TextBox, Icon, Ink };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextAnchor : std::uint8_t { Top, Middle, Bottom };

// An outline drawn around a shape's text.
struct TextOutline {
    Color color;
    float width = 0;
};

// Text and outline format of a shape; a value left none takes the drawing's
// default.
struct ShapeFormat {
    bool no_line = false;
    std::optional<float> font_size;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> font;
    std::optional<Color> text_color;
    std::optional<TextOutline> text_outline;
    std::optional<TextAlign> align;
    std::optional<TextAnchor> anchor;  // vertical placement of the text
    bool rtl = false;
};

struct Shape {
    std::uint32_t id = 0;
    ShapeKind kind = ShapeKind::Rectangle;
    Anchor anchor;
    Color fill;
    Color line;
    std::string text;
    ShapeFormat format;
};

enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };

struct Sparkline {
    CellRef cell;  // where it is drawn
    std::string source;
    SparklineKind kind = SparklineKind::Line;
    Color color;
    bool markers = false;
};

struct Slicer {
    std::uint32_t id = 0;
    std::string table;
    std::string column;
    std::string caption;
    Anchor anchor;
    std::optional<std::vector<std::string>> selected;
    std::uint32_t columns = 1;
};

}  // namespace kg::sheet
