// Property writes on element shapes and shape ranges, the read-then-write
// members, and reading an element shape back into its shape description.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

// Small object-model steps: a single-precision float, a 32-bit integer or a
// text written to a member, a method called with arguments.
ComResult<bool> put_r4(IDispatch* object, std::string_view member, double value);
ComResult<bool> put_i4(IDispatch* object, std::string_view member, std::int32_t value);
ComResult<bool> put_text(IDispatch* object, std::string_view member, std::string_view value);
ComResult<platform::com::Variant> call_method(IDispatch* object, std::string_view member, const std::vector<platform::com::Variant>& args);
// A member read as a 32-bit integer (truncated, saturating, NaN 0).
ComResult<std::int32_t> get_i32(IDispatch* object, std::string_view member);

// Writes the values in order; the writes counted, or the first failure.
ComResult<std::uint64_t> write_shape_props(IDispatch* target, const std::vector<ShapeProp>& props);
// ObjectThemeColor when the theme index is set, else RGB.
ComResult<bool> set_color_member(IDispatch* color, std::int32_t rgb, std::int32_t theme);
ComResult<bool> set_int_member_if_changed(IDispatch* object, std::string_view member, std::int32_t value);
ComResult<bool> set_float_member_if_changed(IDispatch* object, std::string_view member, double value);
// (RGB, ObjectThemeColor).
ComResult<std::pair<std::int32_t, std::int32_t>> read_color_member(IDispatch* color);

// Range(indices) on `shapes`, then Group on the range.
ComResult<ComPtr<IDispatch>> group_shape_indices(IDispatch* shapes, const std::vector<std::int32_t>& indices);

ComResult<ShapeSpec> read_shape_spec(IDispatch* shape);
ComResult<std::vector<ElementRecord>> read_group_element_records(IDispatch* group);

}  // namespace kg::addin
