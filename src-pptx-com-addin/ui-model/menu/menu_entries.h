// Menu entries and their popup rows: the entry list a context-menu builder
// returns (items with an optional command id, separators, headers), the
// row form the add-in's popup shows (JSON objects with row ids
// "kgctx-<menu>-<n>"), and the context-menu kind a hit element's classes
// choose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

namespace kg::addin::menu {

struct MenuEntry {
    enum class Kind : std::uint8_t { item, separator, header };
    Kind kind = Kind::item;
    std::string label;  // an item's label or a header's text
    std::optional<std::string> command;
    bool enabled = true;
    std::optional<bool> checked;  // none: not a check item

    static MenuEntry item(std::string label, std::optional<std::string> command) {
        return {Kind::item, std::move(label), std::move(command), true, std::nullopt};
    }
    static MenuEntry separator() { return {Kind::separator, {}, std::nullopt, true, std::nullopt}; }
    static MenuEntry header(std::string text) { return {Kind::header, std::move(text), std::nullopt, false, std::nullopt}; }
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// The popup rows of an entry list: items and headers numbered from 0, at
// most one separator in a row, none first or last.
std::vector<Json> popup_items_from_menu(const std::vector<MenuEntry>& entries, std::uint32_t menu_token);
// Appends a separator row unless the rows are empty or end with one.
void menu_separator_entry(std::vector<Json>& rows);
// A label's plain text: tags dropped, the five entities replaced, trimmed
// (a text without "<" and "&" unchanged).
std::string markup_label_plain_text(std::string_view text);

// The context-menu kinds, numbered as the add-in logs them.
enum class ContextMenuKind : std::uint8_t {
    LegendRect, Legend, SizeKey, LegendText, General, Bar, LinePoint, Line, Area, AxisLabel, Axes, AxisTitle,
    DataLabel, SeriesLabel, TotalLabel, Arrow, Scatter, Pie, PieCenterLabel, Gridline, ShadedRegion, LevelLine,
    Break, Multiline,
};
inline constexpr std::uint8_t kNoMenuKind = 255;

// The kind the element's classes choose (needs the class "contextMenu").
std::optional<ContextMenuKind> context_menu_kind(const HitElement& hit);
// "LegendRect" .. "Multiline".
std::string_view context_menu_kind_name(ContextMenuKind kind);
// The menu id reported with a built menu ("legend-rect", "general", ...);
// none for Multiline.
std::optional<std::string_view> context_menu_target_name(ContextMenuKind kind);

}  // namespace kg::addin::menu
