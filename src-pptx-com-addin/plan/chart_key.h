// A native chart's place on the slides, where its shapes are drawn: its
// presentation (FullName), its slide's SlideID and its group's shape Id.
// Slide and shape ids repeat across presentations, so all three make the
// key. The native-chart code finds charts by it; the editing models hand
// it back to the slide actions.
#pragma once

#include <cstdint>
#include <string>

namespace kg::addin {

struct ChartKey {
    std::string presentation;
    std::int64_t slide_id = 0;
    std::int64_t shape_id = 0;
    friend bool operator==(const ChartKey&, const ChartKey&) = default;
};

}  // namespace kg::addin
