// Small helpers shared by the simulated application's object files.
#pragma once

#include <string>

#include "platform/com/safearray.h"
#include "sim/ppt/sim_object.h"

namespace kg::sim::ppt {

using platform::com::Args;
using platform::com::HRESULT;
using platform::com::Members;
using platform::com::MemberTable;
using platform::com::VARIANT;

inline HRESULT ret(VARIANT* r, platform::com::VARIANT v) {
    *r = v;
    return platform::com::S_OK;
}
inline HRESULT ret_r4(VARIANT* r, float v) { return ret(r, platform::com::make_r4(v)); }
inline HRESULT ret_i4(VARIANT* r, std::int32_t v) { return ret(r, platform::com::make_i4(v)); }
inline HRESULT ret_tri(VARIANT* r, bool v) { return ret(r, platform::com::make_i4(v ? msoTrue : msoFalse)); }
inline HRESULT ret_text(VARIANT* r, const std::string& v) { return ret(r, platform::com::make_bstr(v)); }

inline bool shape_alive(const Shape& s) {
    return s.alive && s.slide && s.slide->alive && s.slide->presentation && s.slide->presentation->alive;
}

// A 1-based index or a name given as a VARIANT, resolved in a list of shapes.
// Fails in the host's words on `obj` for `member`.
HRESULT resolve_shape(const SimObject& obj, std::string_view member, const std::vector<ShapePtr>& list,
                      const VARIANT& index, ShapePtr* out);

// The integer of an index VARIANT, or false when it is not a number.
bool index_number(const VARIANT& v, std::int64_t* out);

// Splits the run that holds UTF-16 position `at` of the whole text so that
// a run starts there; the index of that run (the run count at the end).
// Characters and the host's own text editing split runs alike.
std::size_t split_runs_at(TextFrameData& t, std::size_t at);

// Calls a member of a Shape object for `shape` (used by ShapeRange).
HRESULT call_shape_member(const std::shared_ptr<SimApp>& app, const ShapePtr& shape, const std::string& name,
                          platform::com::MemberKind kind, const Args& args, VARIANT* result);

}  // namespace kg::sim::ppt

namespace kg::sim::ppt {

// A small object whose members are given when it is made (theme parts,
// windows, selections): a per-object table instead of a class per kind.
class Bag final : public SimObject {
public:
    using Alive = std::function<bool()>;
    Bag(std::shared_ptr<SimApp> app, std::string name, Alive alive, MemberTable table)
        : SimObject(std::move(app)), name_(std::move(name)), alive_(std::move(alive)), table_(std::move(table)) {}
    std::string_view type_name() const override { return name_; }
    bool alive() const override { return !alive_ || alive_(); }
    const MemberTable& members() const override { return table_; }

private:
    std::string name_;
    Alive alive_;
    MemberTable table_;
};

// The members are filled in here, not through a std::function, so a bag
// costs no function wrapper type of its own.
template <class Fill>
platform::com::VARIANT bag(const std::shared_ptr<SimApp>& app, std::string name, Bag::Alive alive, Fill&& fill) {
    Members<Bag> m;
    fill(m);
    return object_variant<Bag>(app, std::move(name), std::move(alive), m.build());
}

}  // namespace kg::sim::ppt
