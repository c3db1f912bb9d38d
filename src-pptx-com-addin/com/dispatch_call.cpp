/*
 * Makes late-bound calls on host objects by member name and converts what they answer. Every call
 * goes through dispatch_invoke, which looks the name up, passes copies of the arguments and hands
 * back an owned Variant; the wrappers then turn that into an object, number or text. The tag, path
 * and colour helpers are chains of those wrappers, and most of them pass the first ComError up
 * unchanged. Two things are shared per thread: the lookup statistics and the COM error object,
 * which failure_description consumes.
 */
#include "src-pptx-com-addin/com/dispatch_call.h"

#include <cmath>
#include <cstdio>

#include "base/numbers.h"
#include "base/try.h"
#include "base/utf8.h"
#include "platform/com/error_info.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

DispatchCallStats& dispatch_call_stats() { return this_thread_part<DispatchCallStats>(); }

// A text of nothing but these characters comes back empty, which failure_description relies on to
// treat a blank description as absent.
std::string trim_trailing_space(std::string text) {
    while (!text.empty()) {
        char c = text.back();
        if (c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != ' ') break;
        text.pop_back();
    }
    return text;
}

std::string failure_description(HRESULT hr) {
    // Both error objects are taken (and so cleared); the restricted
    // description wins when it is there and not blank.
    std::string restricted, plain;
    IRestrictedErrorInfo* r = nullptr;
    if (GetRestrictedErrorInfo(&r) == S_OK && r) {
        BSTR d = nullptr;
        if (SUCCEEDED(r->GetRestrictedDescription(&d))) restricted = trim_trailing_space(utf16_to_utf8(bstr_view(d)));
        // Freed whether or not the description was read: SysFreeString accepts null.
        SysFreeString(d);
        r->Release();
    }
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR d = nullptr;
        if (SUCCEEDED(info->GetDescription(&d))) plain = trim_trailing_space(utf16_to_utf8(bstr_view(d)));
        SysFreeString(d);
        info->Release();
    }
    if (!restricted.empty()) return restricted;
    if (!plain.empty()) return plain;
    return trim_trailing_space(system_message(hr));
}

ComError system_com_error(HRESULT hr) { return {hr, trim_trailing_space(system_message(hr))}; }

ComResult<Variant> dispatch_invoke(IDispatch* object, std::string_view member, std::uint16_t flags,
                                   const std::vector<VARIANT>& args) {
    auto fail = [&](HRESULT hr) { return ComError{hr, std::string(member) + ": " + failure_description(hr)}; };
    // No call has been made yet, so the text comes from the code alone; an error object left on
    // the thread by something earlier is neither used nor cleared.
    if (!object) return ComError{E_POINTER, std::string(member) + ": " + trim_trailing_space(system_message(E_POINTER))};
    const double start = host_clock().now_ms();
    std::u16string name = utf8_to_utf16(member);
    const char16_t* names[] = {name.c_str()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return fail(hr);
    // A failed lookup has already returned, so only resolved names are counted, and the time of
    // Invoke is not included.
    DispatchCallStats& stats = dispatch_call_stats();
    ++stats.count;
    stats.total_ms += host_clock().now_ms() - start;

    // IDispatch expects the last argument first: for {a, b, c} the array becomes {c, b, a}. The
    // elements are copies, so clearing them after the call leaves the caller's values intact.
    std::vector<VARIANT> wire(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (FAILED(VariantCopy(&wire[i], &args[args.size() - 1 - i]))) wire[i] = VARIANT{};
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = wire.empty() ? nullptr : wire.data();
    params.cArgs = static_cast<std::uint32_t>(wire.size());
    // A property write must name its value argument DISPID_PROPERTYPUT. The params hold only a
    // pointer to `named`, which therefore has to live until Invoke returns.
    if (flags == kPutFlags) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result{};
    hr = object->Invoke(id, IID_NULL, 0x409, flags, &params, &result, nullptr, nullptr);
    // The copies are released before the result is looked at, so the success and failure paths
    // both free them.
    for (VARIANT& v : wire) VariantClear(&v);
    if (FAILED(hr)) {
        VariantClear(&result);
        return fail(hr);
    }
    return Variant(result);
}

ComResult<ComPtr<IDispatch>> variant_to_dispatch(const VARIANT& v) {
    // The VARIANT keeps its own reference, so a second one is taken here. QueryInterface below
    // already returns a counted reference, so that one is adopted instead. A VT_DISPATCH holding
    // null matches neither branch and ends as a type mismatch.
    if (v.vt == VT_DISPATCH && v.pdispVal) return ComPtr<IDispatch>::share(v.pdispVal);
    if (v.vt == VT_UNKNOWN && v.punkVal) {
        void* p = nullptr;
        HRESULT hr = v.punkVal->QueryInterface(IID_IDispatch, &p);
        if (FAILED(hr)) return system_com_error(hr);
        if (!p) return system_com_error(E_POINTER);
        return ComPtr<IDispatch>::adopt(static_cast<IDispatch*>(p));
    }
    return system_com_error(TYPE_E_TYPEMISMATCH);
}

ComResult<std::string> variant_to_string(const VARIANT& v) {
    std::string text;
    HRESULT hr = VariantToText(v, &text);
    if (FAILED(hr)) return system_com_error(hr);
    return text;
}

ComResult<ComPtr<IDispatch>> dispatch_call_object(IDispatch* object, std::string_view member,
                                                  const std::vector<VARIANT>& args) {
    KG_TRY_ASSIGN(auto r, dispatch_invoke(object, member, kCallFlags, args));
    // `r` releases its object when this function returns; the reference taken by
    // variant_to_dispatch is what keeps the object alive for the caller.
    return variant_to_dispatch(*r);
}

ComResult<ComPtr<IDispatch>> dispatch_get_object(IDispatch* object, std::string_view member) {
    return dispatch_call_object(object, member, {});
}

ComResult<double> dispatch_get_f64(IDispatch* object, std::string_view member) {
    KG_TRY_ASSIGN(auto r, dispatch_invoke(object, member, kCallFlags));
    double d = 0;
    HRESULT hr = VariantToDouble(*r, &d);
    // A value that won't convert is reported with the system's text only, without the member name
    // that a failed call carries.
    if (FAILED(hr)) return system_com_error(hr);
    return d;
}

ComResult<std::string> dispatch_get_string(IDispatch* object, std::string_view member) {
    KG_TRY_ASSIGN(auto r, dispatch_invoke(object, member, kCallFlags));
    return variant_to_string(*r);
}

ComResult<bool> dispatch_put(IDispatch* object, std::string_view member, const VARIANT& value) {
    KG_TRY(dispatch_invoke(object, member, kPutFlags, {value}));
    return true;
}

ComResult<ComPtr<IDispatch>> dispatch_get_path(IDispatch* object, std::string_view path) {
    ComPtr<IDispatch> current = ComPtr<IDispatch>::share(object);
    std::size_t pos = 0;
    while (true) {
        // For "ActiveWindow.View.Slide" the dots are found at 12 and 17, so the segments start at
        // 0, 13 and 18; the last search finds none and that object is returned. Each step replaces
        // `current`, releasing the intermediate object.
        std::size_t dot = path.find('.', pos);
        std::string_view segment = path.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        KG_TRY_ASSIGN(auto next, dispatch_get_object(current.get(), segment));
        current = std::move(next);
        if (dot == std::string_view::npos) return current;
        pos = dot + 1;
    }
}

ComResult<std::string> dispatch_item_string(IDispatch* collection, std::string_view key) {
    Variant k(make_bstr(key));
    KG_TRY_ASSIGN(auto r, dispatch_invoke(collection, "Item", kCallFlags, {*k}));
    return variant_to_string(*r);
}

ComResult<std::string> read_shape_tag(IDispatch* object, std::string_view name) {
    KG_TRY_ASSIGN(auto tags, dispatch_get_object(object, "Tags"));
    return dispatch_item_string(tags.get(), name);
}

ComResult<bool> write_shape_tag(IDispatch* object, std::string_view name, std::string_view value) {
    KG_TRY_ASSIGN(auto tags, dispatch_get_object(object, "Tags"));
    Variant n(make_bstr(name)), v(make_bstr(value));
    KG_TRY(dispatch_invoke(tags.get(), "Add", kCallFlags, {*n, *v}));
    KG_TRY_ASSIGN(auto back, dispatch_item_string(tags.get(), name));
    // The contents are compared, not just the sizes, so the message can show two equal byte
    // counts. A value of 5 bytes that reads back as 3 gives ": wrote 5 bytes, read back 3 bytes"
    // after the tag's name.
    if (back != value) {
        char buf[64];
        std::snprintf(buf, sizeof buf, ": wrote %zu bytes, read back %zu bytes", value.size(), back.size());
        return ComError{E_FAIL, "tag " + std::string(name) + buf};
    }
    return true;
}

std::optional<std::string> read_rgb_hex(IDispatch* object, std::string_view member) {
    auto colour = dispatch_get_object(object, member);
    if (!colour) return std::nullopt;
    return colour_rgb_hex(colour->get());
}

std::optional<std::string> colour_rgb_hex(IDispatch* colour) {
    auto rgb = dispatch_get_f64(colour, "RGB");
    // The range is checked on the double, before the cast: NaN, infinities, negatives and anything
    // above 0xFFFFFF give no colour rather than a clamped one. A failed read of RGB gives none as
    // well.
    if (!rgb || !std::isfinite(*rgb) || *rgb < 0 || *rgb > 16777215.0) return std::nullopt;
    return hex_colour_text(saturating_cast<std::int32_t>(*rgb));
}

// Red is the low byte, so the bytes are printed in reverse of the number's own hex digits:
// 0x00C07A becomes "#7AC000". The buffer holds exactly the seven characters and the terminator.
std::string hex_colour_text(std::int32_t value) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return out;
}

std::pair<std::string, bool> truncate_to_chars(std::string_view text, std::size_t n) {
    const std::string_view kept = kg::utf8_prefix(text, n);
    // The kept part is a prefix, so being shorter in bytes is enough to show that something was
    // cut.
    return {std::string(kept), kept.size() < text.size()};
}

std::string com_error_text(ComError error) { return std::move(error.message); }

std::string not_one_range_error(std::string reference) { return reference + " is not one range"; }

void add_excel_application_once(std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>>& list,
                                ComPtr<IDispatch> app) {
    auto hwnd = dispatch_get_f64(app.get(), "Hwnd");
    if (!hwnd) return;
    const auto handle = saturating_cast<std::int64_t>(*hwnd);
    // The window handle is the identity, not the pointer: a second object reporting a listed Hwnd
    // is dropped and its reference released on return, while the first entry stays.
    for (const auto& entry : list)
        if (entry.first == handle) return;
    list.emplace_back(handle, std::move(app));
}

}  // namespace kg::addin
