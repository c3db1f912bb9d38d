// The row label area of a report, line by line: the walks over the row
// label tree in compact, outline and tabular layout, with the value level
// among the row levels when the value fields stand on rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "components/engine/cmd/pivot/pivot_items.h"

namespace kg::sheet {

struct PivotTreeNode {
    std::uint32_t item = 0;  // index in its level's item table
    std::vector<PivotTreeNode> children;  // in display order
};

struct RowAxisLayout {
    bool values_here = false;     // a value level stands among the row levels
    std::size_t values_level = 0;  // the row level before which it stands
    std::vector<PivotField> fields;  // row fields in level order
    std::size_t levels = 0;
    std::vector<const std::vector<PivotItem>*> items;  // per level
    std::vector<std::optional<std::string>> level_formats;  // per level, for plain-number labels
    std::vector<std::string> value_captions;
    const PivotTable* definition = nullptr;
};

struct LabelCell {
    Value label;
    std::uint64_t level = 0;  // label column, from the left edge of the label area
    std::uint32_t indent = 0;  // 0..250
    std::optional<std::string> number_format;
};

enum class LabelLineKind : std::uint8_t { Item = 0, Parent = 1, Total = 2, GrandTotal = 3 };

struct LabelLine {
    std::optional<std::size_t> value_index;
    std::vector<std::uint32_t> path;
    std::vector<LabelCell> cells;
    bool is_leaf = false;
    bool shows_values = false;
    LabelLineKind kind = LabelLineKind::Item;
};

// (number format, label, label text) of an item; empty outside the levels.
std::tuple<std::optional<std::string>, Value, std::string> item_label_at(const RowAxisLayout& layout, std::size_t level,
                                                                         std::uint32_t item);

// The row label lines: the tabular walk in tabular layout, else the compact one.
std::vector<LabelLine> pivot_row_label_lines(const RowAxisLayout& layout, const std::vector<PivotTreeNode>& roots);

}  // namespace kg::sheet
