// Drawing a new chart into a slide: every element shape made with its
// place in the creating call, named and tagged, then the look written in
// batches, then one group of exactly the new shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {

ComResult<RenderReport> draw_chart_shapes(IDispatch* slide, const std::vector<ShapeSpec>& specs);

// The 1-based indices in `collection` of the shapes with the given Ids, in
// the order of `ids`. The expected indices first + 0 … first + n − 1 are
// trusted when the Ids at both ends match; otherwise every index is read.
// A shape that is not found fails with E_FAIL.
ComResult<std::vector<std::int32_t>> indices_of_ids(IDispatch* collection, const std::vector<std::int32_t>& ids,
                                                    std::int32_t expected_first);

}  // namespace kg::addin
