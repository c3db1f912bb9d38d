// The section of a data label's "text" module as far as the label content
// goes: the "Show" list of content presets writing the labels' parts
// (`annotations.dataLabels.labelParts`); the module's other control keys
// are shown as plain items.
// FIXME(text-label-toolbar): stands in for the full text-label toolbar
// (fonts, colours, label text), which replaces it.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// None for modules other than the data labels' ("identity" "dataLabel").
std::optional<ItemSection> data_label_content_section(const Json& module);

}  // namespace kg::addin::toolbar
