// The spreadsheet window's pictograms, drawn as vectors with the toolkit's
// painter (no icon bitmaps): 121 kinds on a 16-unit design grid, painted
// into the largest square centred in a rectangle, in one ink colour plus a
// few fixed colours. The shapes of an icon drawn again at the same place in
// the same ink and fonts are the ones kept from the last time, painted as a
// shared group (what an idle frame draws).
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

enum class IconKind : std::uint8_t {
    Paste, Cut, Copy, FormatPainter, Bold, Italic, Underline, Strikethrough, Borders, AllBorders,
    DottedSquare, OutsideBorders, ThickOutsideBorders, FillColor, FontColor, AlignTop, AlignMiddle, AlignBottom,
    AlignLeft, AlignCenter, AlignRight, Orientation, DecreaseIndent, IncreaseIndent, WrapText, MergeCenter,
    Accounting, Percent, Comma, IncreaseDecimal, DecreaseDecimal, ConditionalFormatting, FormatAsTable,
    CellStyles, InsertCells, DeleteCells, FormatCells, Sum, Fill, Clear, SortFilter, FindSelect, Undo, Redo,
    Save, Home, MoreCommands, DropDown, ChevronUp, Close, Check, InsertFunction, Plus, ChevronLeft,
    ChevronRight, Grid, Document, SplitBox, Minus, Table, PivotTable, Chart, ChangeChartType, LineChart,
    PieChart, Scatter, Picture, Shapes, Link, Comment, Note, Text, Symbol, LineChartAlt, Checkbox,
    UseInFormula, DefineName, Trace, Calculator, Filter, SortAscending, SortDescending, RemoveDuplicates,
    TextToColumns, Validation, Group, Ungroup, Subtotal, Lock, Spelling, FreezePanes, Zoom, GridAlt, Theme,
    PageLayout, Windows, TableWithArrow, PdfDocument, Selection, Console, Pen, Share, Search, Settings,
    ProgressRing, SheetName, AllSheets, Book, Folder, GoToHeader, GoToFooter, PageNumber, NumberOfPages,
    CurrentDate, CurrentTime, FileName, Back, PageOutline, OpenFolder, Info, Print,
    None = 255,  // no icon: an unknown name
};

inline constexpr int kIconKindCount = 121;

// Adds the shapes of one icon in `color` (its ink) to the painter, in the
// largest square centred in `rect`. Text glyphs use the font set's "cell",
// "cell-bold" and "cell-italic" families. IconKind::None paints nothing.
void paint_icon(const toolkit::Painter& painter, toolkit::Rect rect, IconKind kind, toolkit::Color color);

// The icon of an icon shape's name ("pie chart", "lock", ...), compared
// without regard to ASCII letter case and without trimming; None when the
// name is not known.
IconKind icon_kind_by_name(std::string_view name);

// The premultiplied colour that, painted over white at 35 % coverage
// (alpha 89), shows nearly the given colour (channels 0xRR, 0xGG, 0xBB).
// Each channel's premultiplied value is returned 0..255 in r, g, b, alpha 89.
struct TranslucentColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 89;
    friend bool operator==(const TranslucentColor&, const TranslucentColor&) = default;
};
TranslucentColor translucent_color(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace kg::sheet::ui
