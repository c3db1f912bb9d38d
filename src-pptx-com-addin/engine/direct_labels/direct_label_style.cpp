#include "engine/direct_labels/direct_label_style.h"

namespace kg::engine {

bool direct_label_visible(const DirectLabelOptions& options, std::size_t series) {
    const DirectLabelOverride* own = options.override_for(series);
    return !own || !own->hidden;
}

}  // namespace kg::engine
