// Whether a series gets its direct label; its text style is resolved by the
// model (direct_label_style).
#pragma once

#include <cstddef>

#include "src-pptx-com-addin/engine/model/direct_label_options.h"

namespace kg::chart {

// Whether series `series` gets a direct label: false only when
// `directLabels.overrides.<series>.visible` is the JSON boolean false (the
// number 0, null or a text leave it shown).
bool direct_label_visible(const DirectLabelOptions& options, std::size_t series);

}  // namespace kg::chart
