// The object-model call layer: every call into the host application is a
// late-bound IDispatch call by member name through dispatch_invoke, which
// resolves the name anew each time (nothing is cached), passes the
// arguments reversed as the wire wants them, and turns a failure into a
// ComError "<member>: <description>". The wrappers read objects, numbers,
// texts, dotted paths and shape tags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace kg::addin {

using platform::com::ComPtr;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::VARIANT;

// The error of an object-model call: the HRESULT (always negative) and its text.
struct ComError {
    HRESULT code;
    std::string message;
    friend bool operator==(const ComError&, const ComError&) = default;
};

template <class T>
using ComResult = Result<T, ComError>;

inline constexpr std::uint16_t kCallFlags = 3;  // a method call or a property read
inline constexpr std::uint16_t kPutFlags = 4;   // a property write

// Per thread: how many member names were resolved, and the milliseconds
// spent from the start of those calls until their lookup returned.
struct DispatchCallStats {
    std::uint64_t count = 0;
    double total_ms = 0.0;
};
DispatchCallStats& dispatch_call_stats();

// Text with trailing tab, line feed, vertical tab, form feed, carriage
// return and space removed.
std::string trim_trailing_space(std::string text);

// The description of a failure: the error object left on the thread (taken
// and cleared), else the system's text for the code; both trimmed.
std::string failure_description(HRESULT hr);

// A ComError of a helper: the code and the system's text.
ComError system_com_error(HRESULT hr);

// The caller keeps ownership of `args` (source order) and owns the result.
ComResult<platform::com::Variant> dispatch_invoke(IDispatch* object, std::string_view member, std::uint16_t flags,
                                        const std::vector<VARIANT>& args = {});
ComResult<ComPtr<IDispatch>> dispatch_get_object(IDispatch* object, std::string_view member);
ComResult<ComPtr<IDispatch>> dispatch_call_object(IDispatch* object, std::string_view member,
                                                  const std::vector<VARIANT>& args);
ComResult<double> dispatch_get_f64(IDispatch* object, std::string_view member);
ComResult<std::string> dispatch_get_string(IDispatch* object, std::string_view member);
// Writes a property (flags 4, one argument).
ComResult<bool> dispatch_put(IDispatch* object, std::string_view member, const VARIANT& value);
// Walks "ActiveWindow.View.Slide": every segment, empty ones too.
ComResult<ComPtr<IDispatch>> dispatch_get_path(IDispatch* object, std::string_view path);
// Item(key) of a collection as text.
ComResult<std::string> dispatch_item_string(IDispatch* collection, std::string_view key);

// A new reference to the object a VARIANT holds.
ComResult<ComPtr<IDispatch>> variant_to_dispatch(const VARIANT& v);
// A result as text: numbers and Booleans in their default text form,
// unpaired surrogates as U+FFFD.
ComResult<std::string> variant_to_string(const VARIANT& v);

// Tags.Item(name) as text; an absent tag reads as "".
ComResult<std::string> read_shape_tag(IDispatch* object, std::string_view name);
// Tags.Add(name, value), then read back and compared byte for byte.
ComResult<bool> write_shape_tag(IDispatch* object, std::string_view name, std::string_view value);

// "#RRGGBB" (upper case) of a host colour value within 0..0xFFFFFF (red in
// the low byte).
std::string hex_colour_text(std::int32_t value);
// "#RRGGBB" of the colour object's RGB, or nothing.
std::optional<std::string> read_rgb_hex(IDispatch* object, std::string_view member);
// The same rule for a colour object in hand (a theme's `Colors(i)`).
std::optional<std::string> colour_rgb_hex(IDispatch* colour);

// The first n Unicode scalar values, and whether anything was cut.
std::pair<std::string, bool> truncate_to_chars(std::string_view text, std::size_t n);

std::string com_error_text(ComError error);
std::string not_one_range_error(std::string reference);

// Adds (Hwnd, app) once per window handle; a failed Hwnd read adds nothing.
void add_excel_application_once(std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>& list,
                                ComPtr<IDispatch> app);

}  // namespace kg::addin
