// DispatchObject: a C++ object reached through IDispatch by member name.
// A class lists its members once in a MemberTable (names match ignoring
// ASCII case; property gets, puts and methods with typed, optionally
// optional parameters; one member may be the default, DISPID 0) and the base
// does GetIDsOfNames and Invoke with the platform's rules:
//
//   unknown name                         DISP_E_UNKNOWNNAME   (lookup)
//   no entry of the call's kind          DISP_E_MEMBERNOTFOUND
//   put without the DISPID_PROPERTYPUT   DISP_E_PARAMNOTFOUND
//   named arguments on a get or method   DISP_E_NONAMEDARGS
//   too many or too few arguments        DISP_E_BADPARAMCOUNT
//   a required argument passed omitted   DISP_E_PARAMNOTOPTIONAL
//   an argument that does not convert    DISP_E_TYPEMISMATCH (arg_err set)
//
// Arguments reach the handler in source order, converted to their declared
// kinds; omitted optional ones are VT_ERROR / DISP_E_PARAMNOTFOUND.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/com/error_info.h"
#include "platform/com/variant.h"

namespace kg::platform::com {

enum class MemberKind { get, put, method };

struct Param {
    std::uint16_t vt = VT_VARIANT;  // VT_VARIANT: passed as it came
    bool optional = false;
};

inline Param p_i4(bool optional = false) { return {VT_I4, optional}; }
inline Param p_r8(bool optional = false) { return {VT_R8, optional}; }
inline Param p_r4(bool optional = false) { return {VT_R4, optional}; }
inline Param p_bool(bool optional = false) { return {VT_BOOL, optional}; }
inline Param p_bstr(bool optional = false) { return {VT_BSTR, optional}; }
inline Param p_any(bool optional = false) { return {VT_VARIANT, optional}; }

class Args {
public:
    explicit Args(std::vector<Variant> values) : values_(std::move(values)) {}
    std::size_t size() const { return values_.size(); }
    const VARIANT& operator[](std::size_t i) const { return *values_[i]; }
    bool present(std::size_t i) const { return i < values_.size() && !is_missing(*values_[i]); }
    std::int32_t i4(std::size_t i, std::int32_t fallback = 0) const;
    double r8(std::size_t i, double fallback = 0) const;
    bool boolean(std::size_t i, bool fallback = false) const;
    std::string text(std::size_t i, std::string fallback = {}) const;
    // A copy with argument i replaced (for servers that alter a call).
    Args replaced(std::size_t i, Variant v) const {
        Args copy(values_);
        if (i < copy.values_.size()) copy.values_[i] = std::move(v);
        return copy;
    }

private:
    std::vector<Variant> values_;
};

class DispatchObject;
using MemberFn = std::function<HRESULT(DispatchObject&, const Args&, VARIANT*)>;

struct Member {
    std::string name;
    MemberKind kind;
    std::vector<Param> params;  // a put's value is its last parameter
    MemberFn fn;
    bool is_default = false;
};

class MemberTable {
public:
    void add(Member m);
    // DISPID of a name (1-based group number), or DISPID_UNKNOWN.
    DISPID find(std::u16string_view name) const;
    // The entry of a DISPID and kind, or nullptr.
    const Member* entry(DISPID id, MemberKind kind) const;
    const std::string& name_of(DISPID id) const;
    bool has(DISPID id) const { return id == DISPID_VALUE ? default_id_ != DISPID_UNKNOWN : id >= 1 && id <= DISPID(names_.size()); }

private:
    std::vector<Member> members_;
    std::vector<DISPID> member_ids_;  // the DISPID of each entry of members_
    std::vector<std::string> names_;
    std::vector<std::u16string> names16_;
    DISPID default_id_ = DISPID_UNKNOWN;
};

// Builds a table whose handlers take the concrete class. A handler that
// captures nothing is kept as a plain function pointer behind one call
// wrapper per class, so a table of a hundred members does not generate a
// hundred std::function types; a capturing one is kept as a std::function.
template <class Self>
class Members {
public:
    using Fn = std::function<HRESULT(Self&, const Args&, VARIANT*)>;
    using Plain = HRESULT (*)(Self&, const Args&, VARIANT*);
    template <class F>
        requires std::is_convertible_v<F&&, Plain>
    Members& get(std::string name, F&& fn, std::vector<Param> params = {}) {
        return add(std::move(name), MemberKind::get, std::move(params), static_cast<Plain>(fn));
    }
    Members& get(std::string name, Fn fn, std::vector<Param> params = {}) {
        return add(std::move(name), MemberKind::get, std::move(params), std::move(fn));
    }
    template <class F>
        requires std::is_convertible_v<F&&, Plain>
    Members& put(std::string name, Param value, F&& fn, std::vector<Param> index = {}) {
        index.push_back(value);
        return add(std::move(name), MemberKind::put, std::move(index), static_cast<Plain>(fn));
    }
    Members& put(std::string name, Param value, Fn fn, std::vector<Param> index = {}) {
        index.push_back(value);
        return add(std::move(name), MemberKind::put, std::move(index), std::move(fn));
    }
    template <class F>
        requires std::is_convertible_v<F&&, Plain>
    Members& method(std::string name, std::vector<Param> params, F&& fn) {
        return add(std::move(name), MemberKind::method, std::move(params), static_cast<Plain>(fn));
    }
    Members& method(std::string name, std::vector<Param> params, Fn fn) {
        return add(std::move(name), MemberKind::method, std::move(params), std::move(fn));
    }
    // Marks the last added member as the default member.
    Members& as_default() {
        last_.is_default = true;
        return *this;
    }
    MemberTable build() {
        flush();
        return std::move(table_);
    }

private:
    struct PlainCall {
        Plain fn;
        HRESULT operator()(DispatchObject& o, const Args& a, VARIANT* r) const { return fn(static_cast<Self&>(o), a, r); }
    };
    struct FnCall {
        Fn fn;
        HRESULT operator()(DispatchObject& o, const Args& a, VARIANT* r) const { return fn(static_cast<Self&>(o), a, r); }
    };
    Members& add(std::string name, MemberKind kind, std::vector<Param> params, Plain fn) {
        return add_call(std::move(name), kind, std::move(params), PlainCall{fn});
    }
    Members& add(std::string name, MemberKind kind, std::vector<Param> params, Fn fn) {
        return add_call(std::move(name), kind, std::move(params), FnCall{std::move(fn)});
    }
    Members& add_call(std::string name, MemberKind kind, std::vector<Param> params, MemberFn call) {
        flush();
        last_ = Member{std::move(name), kind, std::move(params), std::move(call)};
        pending_ = true;
        return *this;
    }
    void flush() {
        if (pending_) table_.add(std::move(last_));
        pending_ = false;
    }
    MemberTable table_;
    Member last_;
    bool pending_ = false;
};

class DispatchObject : public RefCounted<IDispatch> {
public:
    HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const GUID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, std::uint32_t* arg_err) override;

    virtual const MemberTable& members() const = 0;
    // The object's type name in messages ("Shape").
    virtual std::string_view type_name() const = 0;

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch; }
    // Refuses every call before anything else (a wrong thread, a dead object).
    virtual HRESULT check_access(std::string_view member) { (void)member; return S_OK; }
    // A dispatch-level failure of `member`; may leave an error object.
    virtual HRESULT dispatch_failure(HRESULT hr, std::string_view member) { (void)member; return hr; }
    // Runs one resolved call; servers override it to log or intercept calls.
    virtual HRESULT call(const Member& m, const Args& args, VARIANT* result) { return m.fn(*this, args, result); }
};

}  // namespace kg::platform::com
