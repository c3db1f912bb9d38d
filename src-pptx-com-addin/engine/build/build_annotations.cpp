#include "src-pptx-com-addin/engine/build/build_annotations.h"

#include <iterator>
#include <utility>

#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_drawing.h"

namespace kg::chart {

std::vector<DrawElement> shaded_region_elements(const ChartLayout& layout, const text::TextMetrics& metrics) {
    return shaded_regions::layout_shaded_regions(layout, metrics);
}

std::vector<DrawElement> annotation_elements(std::vector<annotations::AnnotationShape> shapes) {
    std::vector<DrawElement> out;
    for (annotations::AnnotationShape& shape : shapes) {
        out.insert(out.end(), std::make_move_iterator(shape.elements.begin()),
                   std::make_move_iterator(shape.elements.end()));
    }
    return out;
}

}  // namespace kg::chart
