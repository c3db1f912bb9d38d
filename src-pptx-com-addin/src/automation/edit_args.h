// Argument readers and edit helpers shared by the tool operations: points,
// boxes, texts, shape-id lists and enumerations read from the argument
// object; "#RRGGBB" colours; line breaks as paragraph breaks; the one undo
// entry of a changing operation; fill and line keys written onto a shape.
//
// Limits: points within ±6000; texts of at most 100,000 characters
// (Unicode scalar values); 1 to 1000 shape ids. Every refusal is
// "invalid_args" with the message each reader names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr double kMaxPoints = 6000;
inline constexpr std::size_t kMaxTextChars = 100000;
inline constexpr std::size_t kMaxShapeIds = 1000;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// A JSON integer that fits a signed 64-bit integer (3.0 is none).
std::optional<std::int64_t> whole_number(const Json* value);

OpResult<std::optional<double>> read_optional_points_arg(const Json& args, std::string_view key);
OpResult<double> read_required_points_arg(const Json& args, std::string_view key);
OpResult<Box> read_box_arg(const Json& args);
OpResult<std::optional<std::string>> read_text_arg(const Json& args, std::string_view key);
OpResult<std::vector<std::int64_t>> read_shape_ids_arg(const Json& args);
// The key's text looked up in (name, number) rows: "<key> is required",
// "<key> must be one of: <names>".
OpResult<std::int32_t> read_enum_arg(const Json& args, std::string_view key,
                                     std::initializer_list<std::pair<std::string_view, std::int32_t>> table);

// red + 256 × green + 65536 × blue of "#RRGGBB" (either case), else nothing.
std::optional<std::int32_t> parse_hex_colour(std::string_view text);
// The "color" argument: nothing when absent or not a text, else its
// "#RRGGBB" value; any other text is refused.
OpResult<std::optional<std::int32_t>> read_optional_colour_arg(const Json& args);
// A flag argument: true only when the key holds the boolean true.
bool read_flag_arg(const Json& args, std::string_view key);
// A text the caller gave, as a quoted text with escapes.
std::string quoted_text(std::string_view text);

OpError invalid_args(std::string message);

// Checks that the presentation may be changed now, counts one undo entry
// of the add-in's and starts it.
OpResult<void> begin_presentation_edit(IDispatch* application, IDispatch* presentation);

// "fill", "line" ("none" or "#RRGGBB") and "line_weight" (0 to 100).
OpResult<void> apply_fill_and_line(IDispatch* shape, const Json& args);

}  // namespace kg::addin

namespace kg::addin {

// The first layout of any master whose Name equals `name` ignoring ASCII
// case; "not_found" lists the names met (neighbouring repeats dropped).
OpResult<ComPtr<IDispatch>> find_layout_by_name(IDispatch* presentation, std::string_view name);

}  // namespace kg::addin
