/*
 * Flattens the tree of row items into an ordered list of label lines, each with its label cells,
 * the item path from the root and its flags. One of two recursive walks does the work, and both
 * append to one shared list while one shared path grows and shrinks with the recursion. When the
 * values stand on rows, a walk runs without a value index until it reaches the value level; there
 * it branches once per value caption and re-enters itself with that index, which then stays set
 * further down. Labels come from the item tables, with empty results for positions outside them.
 */
#include "components/engine/cmd/pivot/pivot_lines.h"

#include <algorithm>

namespace kg::sheet {
namespace {

constexpr std::uint32_t kMaxIndent = 250;

// Serves one walk: it keeps a reference to the layout, which must outlive it, and reads the
// definition without a null check, so callers must test that pointer first.
class LineWalk {
public:
    explicit LineWalk(const RowAxisLayout& layout) : layout_(layout) {}

    // Also serves outline layout; placed() alone decides whether depth becomes an indent or a
    // column.
    void walk_compact_lines(const std::vector<PivotTreeNode>& nodes, std::size_t level, std::optional<std::size_t> value_index) {
        // True until a value index is chosen. The value level re-enters this walk at the same
        // level with the index set, so the branch below cannot be taken twice on one path.
        const bool pending = layout_.values_here && !value_index;
        if (pending && level == layout_.values_level) {
            push_value_name_lines(&nodes, level);
            return;
        }
        for (const PivotTreeNode& node : nodes) {
            // Lines copy the path when they are pushed, so it must hold exactly the items from the
            // root to this node; the pop at the end of the loop body keeps siblings out of each
            // other's paths.
            path_.push_back(node.item);
            const LabelCell cell = label_cell(level, node.item, value_index);
            if (is_leaf(node, level)) {
                if (!pending) {
                    // A leaf above the deepest level is still styled as a parent: with 3 levels, a
                    // collapsed item at level 0 gives 1 < 3 and Parent, while level 2 gives Item.
                    push({value_index, path_, {cell}, true, true,
                          level + 1 < layout_.levels ? LabelLineKind::Parent : LabelLineKind::Item});
                } else {
                    push({std::nullopt, path_, {cell}, false, false, LabelLineKind::Parent});
                    // The branch ended before the value level, so the captions hang directly under
                    // this item. With values_level 2 and a leaf at level 0, compact layout indents
                    // them by 1 and outline layout puts them in column 2.
                    push_value_name_lines(nullptr, compact_layout() ? level + 1 : layout_.values_level);
                }
            } else if (pending) {
                push({std::nullopt, path_, {cell}, false, false, LabelLineKind::Parent});
                walk_compact_lines(node.children, level + 1, std::nullopt);
                // With several values below, the parent line cannot show a subtotal itself, so one
                // line per caption follows the children, whatever subtotals_top says.
                if (subtotals_at(level)) push_value_subtotal_lines(cell.level, cell.indent, label_text(level, node.item));
            } else {
                // The subtotal appears once: on this line when subtotals go on top, else on a
                // separate Total line after the children.
                push({value_index, path_, {cell}, false, subtotals_at(level) && def().subtotals_top, LabelLineKind::Parent});
                walk_compact_lines(node.children, level + 1, value_index);
                if (subtotals_at(level) && !def().subtotals_top) {
                    LabelCell total{Value::text(label_text(level, node.item) + " Total"), cell.level, cell.indent, {}};
                    push({value_index, path_, {total}, false, true, LabelLineKind::Total});
                }
            }
            path_.pop_back();
        }
    }

    // The prefix holds ancestor labels not yet printed. Only the first node takes them, so East
    // with children Apples and Pears gives the lines (East, Apples) and (Pears).
    void walk_tabular_lines(const std::vector<PivotTreeNode>& nodes, std::size_t level, std::optional<std::size_t> value_index,
                 const std::vector<LabelCell>& prefix) {
        const bool pending = layout_.values_here && !value_index;
        if (pending && level == layout_.values_level) {
            push_tabular_value_lines(&nodes, level, prefix);
            return;
        }
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const PivotTreeNode& node = nodes[k];
            path_.push_back(node.item);
            std::vector<LabelCell> cells = k == 0 ? prefix : std::vector<LabelCell>{};
            cells.push_back(label_cell(level, node.item, value_index));
            // The subtotal of this item goes in the same column as its own label.
            const std::uint64_t depth = cells.back().level;
            if (is_leaf(node, level)) {
                if (!pending) {
                    push({value_index, path_, std::move(cells), true, true, LabelLineKind::Item});
                } else {
                    push_tabular_value_lines(nullptr, layout_.values_level, cells);
                }
            } else {
                walk_tabular_lines(node.children, level + 1, value_index, cells);
                if (subtotals_at(level)) {
                    if (pending) {
                        push_value_subtotal_lines(depth, 0, label_text(level, node.item));
                    } else {
                        LabelCell total{Value::text(label_text(level, node.item) + " Total"), depth, 0, {}};
                        push({value_index, path_, {total}, false, true, LabelLineKind::Total});
                    }
                }
            }
            path_.pop_back();
        }
    }

    std::vector<LabelLine> take() { return std::move(lines_); }

private:
    const PivotTable& def() const { return *layout_.definition; }
    // Whether the items of a row level have subtotals: its field's own
    // setting, else the table's.
    bool subtotals_at(std::size_t level) const {
        return level < layout_.fields.size() ? pivot_field_has_subtotals(def(), layout_.fields[level]) : def().subtotals;
    }
    bool compact_layout() const { return def().layout == PivotLayout::Compact; }

    // Items below the value level move one step deeper to make room for the captions: with
    // values_level 1, captions stand at depth 1 and the items of level 1 at depth 2.
    std::size_t depth_of(std::size_t level, const std::optional<std::size_t>& value_index) const {
        return value_index && layout_.values_here ? level + 1 : level;
    }

    // Compact layout keeps every label in column 0 and shows depth as an indent, cut off at 250;
    // the other layouts use depth as the column and no indent.
    LabelCell placed(Value label, std::size_t depth, std::optional<std::string> format) const {
        if (compact_layout()) {
            return {std::move(label), 0, static_cast<std::uint32_t>(std::min<std::size_t>(depth, kMaxIndent)),
                    std::move(format)};
        }
        return {std::move(label), depth, 0, std::move(format)};
    }

    LabelCell label_cell(std::size_t level, std::uint32_t item, const std::optional<std::size_t>& value_index) const {
        auto [format, label, text] = item_label_at(layout_, level, item);
        return placed(std::move(label), depth_of(level, value_index), std::move(format));
    }

    std::string label_text(std::size_t level, std::uint32_t item) const {
        return std::get<2>(item_label_at(layout_, level, item));
    }

    // An item ends its branch at the deepest level, without children, or when its label text is in
    // the field's collapsed list, compared without regard to ASCII case. Levels that have no field
    // cannot be collapsed.
    bool is_leaf(const PivotTreeNode& node, std::size_t level) const {
        if (level + 1 >= layout_.levels || node.children.empty()) return true;
        if (level >= layout_.fields.size()) return false;
        const std::string text = label_text(level, node.item);
        const auto& collapsed = layout_.fields[level].collapsed_items;
        return std::any_of(collapsed.begin(), collapsed.end(),
                           [&](const std::string& c) { return ascii_iequals(c, text); });
    }

    // Without nodes the captions are leaves that show values. With nodes they are parents, and the
    // whole subtree is walked again for each one; depth is then also the level of those nodes.
    void push_value_name_lines(const std::vector<PivotTreeNode>* nodes, std::size_t depth) {
        const bool has_nodes = nodes != nullptr && !nodes->empty();
        for (std::size_t i = 0; i < layout_.value_captions.size(); ++i) {
            push({i, path_, {placed(Value::text(layout_.value_captions[i]), depth, std::nullopt)}, !has_nodes,
                  !has_nodes, has_nodes ? LabelLineKind::Parent : LabelLineKind::Item});
            if (has_nodes) walk_compact_lines(*nodes, depth, i);
        }
    }

    void push_value_subtotal_lines(std::uint64_t level, std::uint32_t indent, const std::string& text) {
        for (std::size_t i = 0; i < layout_.value_captions.size(); ++i) {
            LabelCell cell{Value::text(text + " " + layout_.value_captions[i]), level, indent, {}};
            push({i, path_, {cell}, false, true, LabelLineKind::Total});
        }
    }

    // A caption with nodes gets no line of its own: it joins the prefix and shares the line of the
    // first item below it.
    void push_tabular_value_lines(const std::vector<PivotTreeNode>* nodes, std::size_t depth,
                             const std::vector<LabelCell>& prefix) {
        for (std::size_t i = 0; i < layout_.value_captions.size(); ++i) {
            std::vector<LabelCell> cells = i == 0 ? prefix : std::vector<LabelCell>{};
            cells.push_back(LabelCell{Value::text(layout_.value_captions[i]), depth, 0, {}});
            if (nodes != nullptr && !nodes->empty()) {
                walk_tabular_lines(*nodes, depth, i, cells);
            } else {
                push({i, path_, std::move(cells), true, true, LabelLineKind::Item});
            }
        }
    }

    void push(LabelLine line) { lines_.push_back(std::move(line)); }

    const RowAxisLayout& layout_;
    std::vector<std::uint32_t> path_;
    std::vector<LabelLine> lines_;
};

}  // namespace

std::tuple<std::optional<std::string>, Value, std::string> item_label_at(const RowAxisLayout& layout, std::size_t level,
                                                                         std::uint32_t item) {
    if (level >= layout.items.size() || layout.items[level] == nullptr || item >= layout.items[level]->size()) {
        return {std::nullopt, Value(), std::string()};
    }
    const PivotItem& it = (*layout.items[level])[item];
    std::optional<std::string> format;
    // The level's format applies only to plain number items; date groups and other classes return
    // no format.
    if (it.item_class == PivotItemClass::Number && !it.date_group && level < layout.level_formats.size()) {
        format = layout.level_formats[level];
    }
    return {std::move(format), it.label, it.label_text};
}

std::vector<LabelLine> pivot_row_label_lines(const RowAxisLayout& layout, const std::vector<PivotTreeNode>& roots) {
    LineWalk walk(layout);
    // Without a definition no walk starts and the result is empty.
    if (layout.definition != nullptr && layout.definition->layout == PivotLayout::Tabular) {
        walk.walk_tabular_lines(roots, 0, std::nullopt, {});
    } else if (layout.definition != nullptr) {
        walk.walk_compact_lines(roots, 0, std::nullopt);
    }
    return walk.take();
}

}  // namespace kg::sheet
