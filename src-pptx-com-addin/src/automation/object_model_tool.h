// The object-model path tool ("ObjectModel"): reads, sets or calls one
// member of the presentation application's object model by a dotted path
// from Application, such as ActivePresentation.Slides(1).Shapes(2).Rotation.
//
// Outside callers (AI agents) write these paths, so the tool reaches only
// the members of its allow list (deck content: presentations, slides,
// shapes, text, formats, the view and the selection), each known as a
// property, an accessor (Item, Range and the like: a lookup without side
// effects) or a method. The action is checked first, then the whole path
// against the list, before any object-model call:
//   - "get" reads properties and accessors only: no method runs;
//   - "set" writes a property, "call" runs the last member; methods never
//     run in the middle of a path;
//   - members outside the list (Quit, SaveAs, Export, Tags, VBE, ...) are
//     "refused".
// A "set" or "call" checks that the presentation may be changed and starts
// one undo entry first.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr std::size_t kMaxObjectPathBytes = 1000;
inline constexpr std::size_t kMaxObjectPathMembers = 24;
inline constexpr std::size_t kMaxObjectPathArgs = 8;

struct ObjectPathSegment {
    std::string name;
    std::vector<Json> args;  // texts, booleans and numbers
};

// The path split into members (the refusal check not included).
OpResult<std::vector<ObjectPathSegment>> parse_object_path(std::string_view path);
// One argument between the parentheses: "quoted" text, True/False, an
// integer or a decimal number.
OpResult<Json> parse_path_argument(std::string_view arg_text);

// true/false become VT_I4 -1/0; integers within 32 bits VT_I4, others
// VT_R8; texts of at most 100,000 characters VT_BSTR.
OpResult<platform::com::Variant> json_to_variant(const Json& value);
// Objects become {count, name, object: true}; numbers doubles.
Json variant_to_json(const VARIANT& value);

OpResult<Json> run_object_model_tool(IDispatch* application, const Json& request);

}  // namespace kg::addin
