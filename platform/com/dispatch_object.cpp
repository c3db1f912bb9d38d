/*
 * Resolves calls by name or DISPID against a table of members and converts their arguments before
 * the handler runs. Invoke checks access, picks the entry for the call's kind, puts the arguments
 * in source order, fits them to the declared parameters and passes them to call(). The handler
 * reads them through Args, whose getters return a fallback for an argument that is omitted or does
 * not convert.
 */
#include "platform/com/dispatch_object.h"

namespace kg::platform::com {

std::int32_t Args::i4(std::size_t i, std::int32_t fallback) const {
    if (!present(i)) return fallback;
    VARIANT r{};
    // A VT_I4 result owns nothing, so it needs no clearing.
    if (FAILED(VariantChangeType(&r, &(*this)[i], 0, VT_I4))) return fallback;
    return r.lVal;
}

double Args::r8(std::size_t i, double fallback) const {
    double d;
    return present(i) && SUCCEEDED(VariantToDouble((*this)[i], &d)) ? d : fallback;
}

bool Args::boolean(std::size_t i, bool fallback) const {
    bool b;
    return present(i) && SUCCEEDED(VariantToBoolean((*this)[i], &b)) ? b : fallback;
}

std::string Args::text(std::size_t i, std::string fallback) const {
    std::string t;
    return present(i) && SUCCEEDED(VariantToText((*this)[i], &t)) ? t : fallback;
}

// Entries whose names match share one DISPID: a get "Width" added first takes 1, and a put "width"
// added later also gets 1. The first spelling is the one name_of returns.
void MemberTable::add(Member m) {
    DISPID id = find(utf8_to_utf16(m.name));
    if (id == DISPID_UNKNOWN) {
        names_.push_back(m.name);
        names16_.push_back(utf8_to_utf16(m.name));
        // The size after the push is the new id, so ids start at 1 and leave 0 for the default
        // member.
        id = DISPID(names_.size());
    }
    if (m.is_default) default_id_ = id;
    members_.push_back(std::move(m));
    member_ids_.push_back(id);
}

DISPID MemberTable::find(std::u16string_view name) const {
    for (std::size_t i = 0; i < names16_.size(); ++i)
        if (equal_ignoring_ascii_case(names16_[i], name)) return DISPID(i + 1);
    return DISPID_UNKNOWN;
}

const std::string& MemberTable::name_of(DISPID id) const {
    static const std::string none;
    // Without a default member this becomes DISPID_UNKNOWN, which fails the range check below and
    // gives the empty name.
    if (id == DISPID_VALUE) id = default_id_;
    return id >= 1 && id <= DISPID(names_.size()) ? names_[std::size_t(id - 1)] : none;
}

const Member* MemberTable::entry(DISPID id, MemberKind kind) const {
    if (id == DISPID_VALUE) id = default_id_;
    if (id < 1 || id > DISPID(names_.size())) return nullptr;
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (member_ids_[i] == id && members_[i].kind == kind) return &members_[i];
    return nullptr;
}

HRESULT DispatchObject::GetIDsOfNames(const GUID&, const char16_t* const* names, std::uint32_t count, LCID,
                                      DISPID* ids) {
    if (!names || !ids || count == 0) return E_POINTER;
    const std::u16string_view first = names[0] ? std::u16string_view(names[0]) : u"";
    if (HRESULT hr = check_access(utf16_to_utf8(first)); FAILED(hr)) return hr;
    HRESULT hr = S_OK;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Only the member name is looked up; parameter names are not known.
        ids[i] = i == 0 && names[0] ? members().find(names[0]) : DISPID_UNKNOWN;
        // One unknown name fails the whole lookup, yet the other ids stay filled in: a known
        // member followed by a parameter name still gets its DISPID in ids[0].
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT DispatchObject::Invoke(DISPID id, const GUID&, LCID, std::uint16_t flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO*, std::uint32_t* arg_err) {
    const MemberTable& table = members();
    const std::string& name = table.name_of(id);
    if (HRESULT hr = check_access(name); FAILED(hr)) return hr;
    // Drops errors left by an earlier call, so they are not taken for this one's.
    SetErrorInfo(0, nullptr);
    SetRestrictedErrorInfo(nullptr);
    // An id outside the table returns directly; the failures below go through dispatch_failure,
    // which a subclass can override.
    if (!table.has(id)) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS empty;
    if (!params) params = &empty;

    const bool is_put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    const Member* m = nullptr;
    std::vector<const VARIANT*> source;  // arguments in source order
    if (is_put) {
        m = table.entry(id, MemberKind::put);
        if (!m) return dispatch_failure(DISP_E_MEMBERNOTFOUND, name);
        if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT || params->cArgs < 1)
            return dispatch_failure(DISP_E_PARAMNOTFOUND, name);
        // The wire order is last argument first, with a put's value at index 0. Three arguments
        // are read as 2, 1 and then 0.
        for (std::uint32_t i = params->cArgs; i-- > 1;) source.push_back(&params->rgvarg[i]);
        source.push_back(&params->rgvarg[0]);
    } else {
        // When a call carries both the method and the get flag, a method entry wins.
        if (flags & DISPATCH_METHOD) m = table.entry(id, MemberKind::method);
        if (!m && (flags & DISPATCH_PROPERTYGET)) m = table.entry(id, MemberKind::get);
        if (!m) return dispatch_failure(DISP_E_MEMBERNOTFOUND, name);
        if (params->cNamedArgs != 0) return dispatch_failure(DISP_E_NONAMEDARGS, name);
        for (std::uint32_t i = params->cArgs; i-- > 0;) source.push_back(&params->rgvarg[i]);
    }

    // Also keeps slot_of in range: a put has at least one argument, so past this check its
    // parameter list is not empty.
    if (source.size() > m->params.size()) return dispatch_failure(DISP_E_BADPARAMCOUNT, name);
    // Parameter slot and wire position of each argument. A put's value is
    // always the last parameter; omitted optional index parameters before it
    // stay missing.
    const std::size_t n = source.size();
    // For a put with two index parameters and a value, given one index and the value, argument 0
    // goes to slot 0 and argument 1 to slot 2; slot 1 stays missing.
    auto slot_of = [&](std::size_t i) { return is_put && i + 1 == n ? m->params.size() - 1 : i; };
    auto wire_of = [&](std::size_t i) { return is_put && i + 1 == n ? 0u : std::uint32_t(params->cArgs - 1 - i); };
    std::vector<Variant> values(m->params.size());
    std::vector<bool> given(m->params.size(), false);
    for (auto& v : values) v = Variant(make_missing());
    for (std::size_t i = 0; i < n; ++i) {
        const Param& p = m->params[slot_of(i)];
        // A by-reference argument (a caller's variable) is read as its value.
        Variant value;
        HRESULT hr = VariantCopyInd(value.get(), source[i]);
        const VARIANT& in = *value;
        // Leaves the slot ungiven; the loop over the parameters decides whether that is allowed.
        if (SUCCEEDED(hr) && is_missing(in)) continue;
        Variant v;
        if (SUCCEEDED(hr) && p.vt == VT_VARIANT) v = std::move(value);
        else if (SUCCEEDED(hr)) hr = VariantChangeType(v.get(), &in, 0, p.vt);
        if (FAILED(hr)) {
            // The caller's own index is reported, not the source position: the first of three
            // arguments is 2.
            if (arg_err) *arg_err = wire_of(i);
            return dispatch_failure(hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH, name);
        }
        values[slot_of(i)] = std::move(v);
        given[slot_of(i)] = true;
    }
    for (std::size_t k = 0; k < m->params.size(); ++k) {
        if (m->params[k].optional || given[k]) continue;
        // Fewer arguments than required, or a required one passed as omitted.
        bool passed = false;
        // With two required parameters, passing only one leaves slot 1 unreached, a wrong count;
        // passing the second as omitted reaches it and is reported as not optional.
        for (std::size_t i = 0; i < n; ++i) passed = passed || slot_of(i) == k;
        return dispatch_failure(passed ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT, name);
    }

    VARIANT scratch{};
    // Handlers can write a result without testing for null; when the caller wants none, it lands
    // in scratch and is cleared below.
    VARIANT* out = result ? result : &scratch;
    VariantClear(out);
    HRESULT hr = call(*m, Args(std::move(values)), out);
    // A failed call leaves the caller's result empty, even if the handler had written to it.
    if (FAILED(hr) || !result) VariantClear(out);
    return hr;
}

}  // namespace kg::platform::com
