// The module toolbar of a selected chart element: the element toolbar's
// modules walked into sections of items (each module by the builder of its
// type, else the generic section of its control keys), and the sections as
// the kit's control groups.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// One value-less item per string of config.controls.keyOrder: id the
// module's type "." the key, captioned by control_key_label.
std::vector<ToolbarItem> key_order_items(const Json& module);
// The module's label (when a string) and its key-order items: the section of
// a module type no builder knows.
ItemSection generic_module_section(const Json& module);
// The path of the text a "lineLimit-<id>" module edits: the first such
// module's id matched against the titles, axis titles and multi-line texts.
std::optional<std::string> line_limit_text_target(const Json& reply, const Json& document);
// The sections of one module: the builder of its type, else the generic
// section.
std::vector<ItemSection> dispatch_toolbar_module(const Json& module, const ToolbarViewContext& context,
                                                 const std::optional<std::string>& text_target);
// The sections of a toolbar reply's "modules", in order (none for a closed
// reply).
std::vector<ItemSection> module_sections(const Json& reply, const ToolbarViewContext& context);
// Each section as a group of the kit: lists as choices, fixed values as
// commands, texts as text entries.
std::vector<ToolbarControlGroup> kit_groups_of_sections(const std::vector<ItemSection>& sections);

// The element toolbar reply for the selected element (its id in the
// drawing) and the groups it shows; closed replies show no groups.
struct ToolbarView {
    Json reply;
    std::vector<ToolbarControlGroup> groups;
    // The items behind the groups and what their actions read (the context
    // points into the document the toolbar was built from).
    std::vector<ItemSection> sections;
    ToolbarViewContext context;
};
// The items in the order the kit shows them: each item, then the cells of
// its table row by row (the order of `kit_groups_of_sections`' controls
// with their panels' controls after them).
std::vector<const ToolbarItem*> flat_toolbar_items(const std::vector<ItemSection>& sections);
// The toolbar of a selection made on `hit_id`: direct series labels get
// their font colours; otherwise the selection's targets, the element that
// stands for them (the legend when the selection holds it, else the size
// key, else the hit element) and the chart's menu state make the toolbar,
// and the context carries the targets' keys, the swatches, the drawing's
// axis labels and gridline keys, the counts, the primary value axis as
// its ticks were computed and, with a secondary axis, both value ranges.
// One selected element is the selection {hit_id} ("plotArea": the chart's).
ToolbarView toolbar_view_for_selection(const Json& document, const chart::ChartDrawing& drawing,
                                          const std::optional<std::string>& hit_id,
                                          const std::vector<std::string>& selected_ids);

// The item of the toolbar with the id (sections in order, first match), or
// none.
const ToolbarItem* element_toolbar_item(const ToolbarView& toolbar, std::string_view id);
// The edit of a press on the item: a command item's value, the option at
// `option` of a list item, or the typed text of a text item (or of a typed
// number format, or the size typed into a list of sizes); none when the item carries nothing there or the choice
// changes nothing.
std::optional<EditCommand> element_toolbar_press(const ToolbarView& toolbar, std::string_view id,
                                                 std::optional<std::size_t> option,
                                                 std::optional<std::string_view> typed = std::nullopt);
// True for an item that takes a typed text.
bool toolbar_item_takes_text(const ToolbarItem& item);

}  // namespace kg::addin::toolbar
