/*
 * Builds the array arguments and tag values that object-model calls need, and reads tag text back
 * into a typed value. The arrays are returned inside an owning Variant, ready to be passed to
 * dispatch_invoke.
 */
#include "src-pptx-com-addin/com/om_args.h"

#include "base/try.h"
#include "platform/com/safearray.h"
#include "src-pptx-com-addin/host/env.h"

namespace kg::addin {

using namespace kg::platform::com;

Variant points_to_safearray(const std::vector<std::pair<double, double>>& points) {
    // One row per point and two columns, both counted from 0: point 3 puts x at [3, 0] and y at
    // [3, 1].
    SAFEARRAYBOUND bounds[2] = {{static_cast<std::uint32_t>(points.size()), 0}, {2, 0}};
    SAFEARRAY* sa = SafeArrayCreate(VT_R4, 2, bounds);
    for (std::size_t i = 0; i < points.size() && sa; ++i) {
        float x = static_cast<float>(points[i].first), y = static_cast<float>(points[i].second);
        std::int32_t ix[2] = {static_cast<std::int32_t>(i), 0}, iy[2] = {static_cast<std::int32_t>(i), 1};
        (void)SafeArrayPutElement(sa, ix, &x);
        (void)SafeArrayPutElement(sa, iy, &y);
    }
    VARIANT v{};
    v.vt = VT_ARRAY | VT_R4;
    v.parray = sa;
    return Variant(v);
}

Variant i32_slice_to_variant_array(const std::vector<std::int32_t>& values) {
    SAFEARRAY* sa = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<std::uint32_t>(values.size()));
    for (std::size_t i = 0; i < values.size() && sa; ++i) {
        VARIANT item = make_i4(values[i]);
        std::int32_t idx = static_cast<std::int32_t>(i);
        (void)SafeArrayPutElement(sa, &idx, &item);
        // SafeArrayPutElement stores a copy, so the local item is cleared each time round.
        VariantClear(&item);
    }
    VARIANT v{};
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = sa;
    return Variant(v);
}

ComResult<bool> add_shape_tag(IDispatch* object, std::string_view name, std::string_view value) {
    KG_TRY_ASSIGN(auto tags, dispatch_get_object(object, "Tags"));
    Variant n(make_bstr(name)), v(make_bstr(value));
    KG_TRY(dispatch_invoke(tags.get(), "Add", kCallFlags, {*n, *v}));
    return true;
}

TagValue parse_native_tag_value(std::string_view text) {
    // If trimming gives no value, the text is classified as it came.
    std::string trimmed = trim_valid_unicode_space(text).value_or(std::string(text));
    if (trimmed.empty()) return TagEmpty{};
    std::string_view digits = trimmed;
    if (digits[0] == '+') digits.remove_prefix(1);
    bool number = !digits.empty();
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            number = false;
            break;
        }
        value = value * 10 + std::uint64_t(c - '0');
        // Checking after each digit keeps the 64-bit value from overflowing however long the text
        // is; "4294967296" stops here and stays text.
        if (value > 4294967295u) {
            number = false;
            break;
        }
    }
    // "+007" becomes TagNumber 7 and "01" becomes TagOne, but "0", "+" and "-5" stay text. The
    // text kept is the trimmed one, with its sign and leading zeros.
    if (!number || value == 0) return TagText{trimmed};
    if (value == 1) return TagOne{};
    return TagNumber{static_cast<std::uint32_t>(value)};
}

ComResult<std::string> new_guid_id() {
    GUID g;
    HRESULT hr = CoCreateGuid(&g);
    if (FAILED(hr)) return system_com_error(hr);
    return guid_text(g);
}

}  // namespace kg::addin
