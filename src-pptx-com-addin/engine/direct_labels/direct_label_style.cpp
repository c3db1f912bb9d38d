/*
 * Treats a series as labelled unless its override hides it; no override means shown.
 */
#include "src-pptx-com-addin/engine/direct_labels/direct_label_style.h"

namespace kg::chart {

bool direct_label_visible(const DirectLabelOptions& options, std::size_t series) {
    const DirectLabelOverride* own = options.override_for(series);
    return !own || !own->hidden;
}

}  // namespace kg::chart
