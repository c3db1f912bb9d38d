/*
 * Turns a builder's entry list into popup rows, and maps a hit element's classes to a menu kind
 * with its name and target. One table holds the class, name and target of each kind, and both the
 * class test and the name lookups walk it from the top, so its order decides which kind wins. Rows
 * are built in one pass that numbers items and headers and merges separators, with labels reduced
 * to plain text on the way.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"

#include <array>

#include "base/unicode_text.h"

namespace kg::addin::menu {

namespace {

// A kind may have several rows when more than one class selects it, as SizeKey does. Such rows
// must agree in name and target, because lookups by kind stop at the first.
struct KindRow {
    ContextMenuKind kind;
    std::string_view name, selecting_class, target;
};

// In the order the classes are tested.
constexpr std::array<KindRow, 25> kKinds{{
    {ContextMenuKind::LegendRect, "LegendRect", "contextMenu-legend-series-color", "legend-rect"},
    {ContextMenuKind::Legend, "Legend", "contextMenu-legend-main", "legend"},
    {ContextMenuKind::SizeKey, "SizeKey", "contextMenu-sizekey-main", "size-key"},
    {ContextMenuKind::SizeKey, "SizeKey", "contextMenu-sizekey-part", "size-key"},
    {ContextMenuKind::LegendText, "LegendText", "contextMenu-legend-text", "legend-text"},
    {ContextMenuKind::General, "General", "contextMenu-generalMenu", "general"},
    {ContextMenuKind::Bar, "Bar", "contextMenu-bar", "bar"},
    {ContextMenuKind::LinePoint, "LinePoint", "contextMenu-linePoint", "line-point"},
    {ContextMenuKind::Line, "Line", "contextMenu-line", "line"},
    {ContextMenuKind::Area, "Area", "contextMenu-area", "area"},
    {ContextMenuKind::AxisLabel, "AxisLabel", "contextMenu-axisLabel", "axis-label"},
    {ContextMenuKind::Axes, "Axes", "contextMenu-axes", "axes"},
    {ContextMenuKind::AxisTitle, "AxisTitle", "contextMenu-axisTitle", "axis-title"},
    {ContextMenuKind::DataLabel, "DataLabel", "contextMenu-dataLabel", "data-label"},
    {ContextMenuKind::SeriesLabel, "SeriesLabel", "contextMenu-series-label", "series-label"},
    {ContextMenuKind::TotalLabel, "TotalLabel", "contextMenu-totalLabel", "total-label"},
    {ContextMenuKind::Arrow, "Arrow", "contextMenu-arrow", "arrow"},
    {ContextMenuKind::Scatter, "Scatter", "contextMenu-scatter", "scatter"},
    {ContextMenuKind::Pie, "Pie", "contextMenu-pie", "pie"},
    {ContextMenuKind::PieCenterLabel, "PieCenterLabel", "contextMenu-pie-center-label", "pieCenterLabel"},
    {ContextMenuKind::Gridline, "Gridline", "contextMenu-gridLine", "gridline"},
    {ContextMenuKind::ShadedRegion, "ShadedRegion", "contextMenu-shadedRegion", "general"},
    {ContextMenuKind::LevelLine, "LevelLine", "contextMenu-levelLine", "level-line"},
    {ContextMenuKind::Break, "Break", "contextMenu-break", "break"},
    {ContextMenuKind::Multiline, "Multiline", "contextMenu-multiline", ""},
}};

// A kind without a row falls back to the last one, Multiline, so that row should stay at the end.
const KindRow& row_of(ContextMenuKind kind) {
    for (const KindRow& r : kKinds)
        if (r.kind == kind) return r;
    return kKinds.back();
}

}  // namespace

void menu_separator_entry(std::vector<Json>& rows) {
    if (rows.empty() || rows.back().value("kind", "") == "separator") return;
    rows.push_back(Json{{"kind", "separator"}});
}

std::string markup_label_plain_text(std::string_view text) {
    // This early return also skips trimming, so a plain label keeps its outer spaces.
    if (text.find('<') == std::string_view::npos && text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    bool in_tag = false;
    // Going byte by byte leaves UTF-8 text intact, since neither bracket can occur inside a
    // multi-byte character. An unclosed "<" drops the rest: "a < b" ends as "a".
    for (char c : text) {
        if (in_tag) {
            if (c == '>') in_tag = false;
        } else if (c == '<') {
            in_tag = true;
        } else {
            out.push_back(c);
        }
    }
    // Entities are replaced after tags are dropped, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>".
    out = replace_all(out, "&nbsp;", "\u00a0");
    out = replace_all(out, "&lt;", "<");
    out = replace_all(out, "&gt;", ">");
    out = replace_all(out, "&quot;", "\"");
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" becomes "&lt;" and not
    // "<".
    out = replace_all(out, "&amp;", "&");
    // The no-break space is not in this set, so one at either end is kept.
    const auto first = out.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(" \t\r\n\f\v");
    return out.substr(first, last - first + 1);
}

std::vector<Json> popup_items_from_menu(const std::vector<MenuEntry>& entries, std::uint32_t menu_token) {
    std::vector<Json> rows;
    std::uint32_t number = 0;
    // Separators take no number. With token 7, an item, a separator and a header give the ids
    // "kgctx-7-0" and "kgctx-7-1". Ids differ between menus only if their tokens do.
    auto next_id = [&] { return "kgctx-" + std::to_string(menu_token) + "-" + std::to_string(number++); };
    for (const MenuEntry& e : entries) {
        switch (e.kind) {
            case MenuEntry::Kind::item: {
                Json row{{"id", next_id()}, {"label", markup_label_plain_text(e.label)}, {"enabled", e.enabled}};
                // Having a checked value, even false, makes a check row, and such a row does not
                // carry the command as its icon name.
                if (e.checked) {
                    row["kind"] = "check";
                    row["checked"] = *e.checked;
                } else {
                    row["kind"] = "item";
                    if (e.command) row["iconName"] = *e.command;
                }
                rows.push_back(std::move(row));
                break;
            }
            case MenuEntry::Kind::separator:
                menu_separator_entry(rows);
                break;
            case MenuEntry::Kind::header:
                // A header brings its own separator, which merges with one directly before it and
                // is left out at the top. The header itself is shown as a disabled item.
                menu_separator_entry(rows);
                rows.push_back(Json{{"kind", "item"}, {"id", next_id()}, {"label", markup_label_plain_text(e.label)}, {"enabled", false}});
                break;
        }
    }
    while (!rows.empty() && rows.back().value("kind", "") == "separator") rows.pop_back();
    return rows;
}

std::optional<ContextMenuKind> context_menu_kind(const HitElement& hit) {
    if (!hit.has_class("contextMenu")) return std::nullopt;
    // The first matching row wins, so an element with both the bar and the line class gets Bar.
    // The general class alone, without a selecting one, gives no kind.
    for (const KindRow& r : kKinds)
        if (hit.has_class(r.selecting_class)) return r.kind;
    return std::nullopt;
}

std::string_view context_menu_kind_name(ContextMenuKind kind) { return row_of(kind).name; }

std::optional<std::string_view> context_menu_target_name(ContextMenuKind kind) {
    // The table's target for this kind is empty, so it is reported as none instead of an empty
    // text.
    if (kind == ContextMenuKind::Multiline) return std::nullopt;
    return row_of(kind).target;
}

}  // namespace kg::addin::menu
