/*
 * Wraps the dispatch helpers so that callers get an OpResult, each failure passing through
 * powerpoint_error. Reads and calls hand over their result through lift or convert a double, and
 * property writes share put. VARIANTs built here are freed here; those passed in by a caller stay
 * the caller's.
 */
#include "src-pptx-com-addin/src/automation/om_calls.h"

#include "base/numbers.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/list_steps.h"

namespace kg::addin {

namespace com = platform::com;

namespace {
// Takes the result by value and moves its content out, so an object reference is passed on and not
// counted again.
template <class T>
OpResult<T> lift(ComResult<T> r) {
    if (!r) return powerpoint_error(r.error());
    return std::move(*r);
}
// Frees the arguments a call was given.
struct OwnedArgs {
    std::vector<VARIANT> list;
    ~OwnedArgs() {
        for (VARIANT& v : list) com::VariantClear(&v);
    }
};
}  // namespace

OpResult<ComPtr<IDispatch>> om_get(IDispatch* object, std::string_view member) {
    return lift(dispatch_get_object(object, member));
}

OpResult<ComPtr<IDispatch>> om_call(IDispatch* object, std::string_view member, std::initializer_list<std::int32_t> args) {
    OwnedArgs owned;
    for (std::int32_t a : args) owned.list.push_back(com::make_i4(a));
    return lift(dispatch_call_object(object, member, owned.list));
}

// The VARIANTs are not freed here, unlike in om_call; a caller that built texts clears them after
// the call.
OpResult<ComPtr<IDispatch>> om_call_args(IDispatch* object, std::string_view member, const std::vector<VARIANT>& args) {
    return lift(dispatch_call_object(object, member, args));
}

OpResult<double> om_f64(IDispatch* object, std::string_view member) { return lift(dispatch_get_f64(object, member)); }

// Read as a double first, so integers beyond 2^53 may lose their last digits. 2.9 gives 2.
OpResult<std::int64_t> om_i64(IDispatch* object, std::string_view member) {
    auto v = dispatch_get_f64(object, member);
    if (!v) return powerpoint_error(v.error());
    return saturating_cast<std::int64_t>(*v);
}

// A value beyond 32 bits is held at the limit: 3000000000 gives 2147483647.
OpResult<std::int32_t> om_i32(IDispatch* object, std::string_view member) {
    auto v = dispatch_get_f64(object, member);
    if (!v) return powerpoint_error(v.error());
    return saturating_cast<std::int32_t>(*v);
}

OpResult<std::string> om_text(IDispatch* object, std::string_view member) {
    return lift(dispatch_get_string(object, member));
}

OpResult<void> om_run(IDispatch* object, std::string_view member, const std::vector<VARIANT>& args) {
    auto r = dispatch_invoke(object, member, kCallFlags, args);
    if (!r) return powerpoint_error(r.error());
    return {};
}

namespace {
// Takes the value over at once, so the text made by om_put_text is freed whether or not the write
// succeeds.
OpResult<void> put(IDispatch* object, std::string_view member, VARIANT value) {
    com::Variant owned(value);
    auto r = dispatch_put(object, member, *owned);
    if (!r) return powerpoint_error(r.error());
    return {};
}
}  // namespace

OpResult<void> om_put_i32(IDispatch* object, std::string_view member, std::int32_t value) {
    return put(object, member, com::make_i4(value));
}
OpResult<void> om_put_f64(IDispatch* object, std::string_view member, double value) {
    return put(object, member, com::make_r8(value));
}
OpResult<void> om_put_text(IDispatch* object, std::string_view member, std::string_view value) {
    return put(object, member, com::make_bstr(value));
}

OpResult<ComPtr<IDispatch>> om_path(IDispatch* object, std::string_view path) {
    return lift(dispatch_get_path(object, path));
}

OpResult<std::vector<ComPtr<IDispatch>>> om_items(IDispatch* collection) {
    // A failed Count ends the call before an item is read.
    auto n = om_i32(collection, "Count");
    if (!n) return n.error();
    return walk_items(collection, 1, *n);
}

}  // namespace kg::addin
