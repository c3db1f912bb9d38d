// Making one element shape: the creating call by kind, a freeform from its
// path, and the look, name and tag of a shape made singly.
#pragma once

#include <vector>

#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

// Per thread: milliseconds spent inside the creating calls of the current draw.
double& add_call_ms();

// The creating call of the description's kind on `shapes` (no name, tag or look).
ComResult<ComPtr<IDispatch>> create_spec_shape(IDispatch* shapes, const ShapeSpec& spec);

// AddPolyline when the path has no curve and the host drew the frame its
// points span; else BuildFreeform node by node.
ComResult<ComPtr<IDispatch>> add_freeform_shape(IDispatch* shapes, const std::vector<PathSegment>& path);

// A new element shape with its look, named and tagged with the element id.
ComResult<ComPtr<IDispatch>> add_element_shape(IDispatch* shapes, const ShapeSpec& spec);

}  // namespace kg::addin
