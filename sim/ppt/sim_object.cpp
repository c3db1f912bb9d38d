/*
 * Puts fault injection and call logging around the dispatch of the simulated objects. A late-bound
 * call arrives twice, first at GetIDsOfNames and then at call, and each consults the application's
 * fault table for its own stage before passing on to DispatchObject. The table, the counters and
 * the log belong to the shared SimApp and are used without a lock, which is why lookups and access
 * checks first compare the calling thread with the owner.
 */
#include "sim/ppt/sim_object.h"

#include "platform/com/bstr.h"
#include "platform/com/message_filter.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

// Strings are quoted in the log so that "1" can be told from 1.
std::string arg_text(const VARIANT& v) {
    if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) return "<object>";
    if (v.vt & VT_ARRAY) return "<array>";
    if (is_missing(v)) return "<missing>";
    std::string t;
    if (FAILED(VariantToText(v, &t))) return "<?>";
    return v.vt == VT_BSTR ? "\"" + t + "\"" : t;
}

const char* dispatch_text(HRESULT hr) {
    switch (hr) {
        case DISP_E_BADPARAMCOUNT: return "Invalid number of arguments.";
        case DISP_E_PARAMNOTOPTIONAL: return "Argument not optional.";
        case DISP_E_TYPEMISMATCH: return "Type mismatch.";
        case DISP_E_OVERFLOW: return "Overflow.";
        case DISP_E_MEMBERNOTFOUND: return "Member not found.";
        case DISP_E_PARAMNOTFOUND: return "Parameter not found.";
        case DISP_E_NONAMEDARGS: return "Named arguments are not supported.";
        default: return "Invalid request.";
    }
}

}  // namespace

HRESULT SimObject::fail(HRESULT hr, std::string_view member, std::string_view text) const {
    return raise_error(hr, "Microsoft PowerPoint", std::string(type_name()) + "." + std::string(member) + " : " +
                                                       std::string(text));
}

HRESULT SimObject::GetIDsOfNames(const GUID& iid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                                 DISPID* ids) {
    if (std::this_thread::get_id() != app_->owner) return RPC_E_WRONG_THREAD;
    std::string member = names && names[0] ? utf16_to_utf8(names[0]) : std::string();
    std::string key = std::string(type_name()) + "." + member;
    // Counts every lookup from the owning thread, failed ones included. The log gets an entry here
    // only on failure; a call that goes on is logged by call.
    ++app_->call_counts[key];
    if (FaultRule* f = matching_fault(FaultStage::lookup, member, nullptr)) {
        if (ids) ids[0] = DISPID_UNKNOWN;
        app_->calls.push_back({std::string(type_name()), member, 'l', {}, f->hr});
        return f->hr;
    }
    // While this is set, check_access lets a deleted object through, so its name lookup still
    // works and the error appears at Invoke.
    in_lookup_ = true;
    HRESULT hr = DispatchObject::GetIDsOfNames(iid, names, count, lcid, ids);
    in_lookup_ = false;
    if (FAILED(hr)) app_->calls.push_back({std::string(type_name()), member, 'l', {}, hr});
    return hr;
}

HRESULT SimObject::check_access(std::string_view member) {
    if (std::this_thread::get_id() != app_->owner) return RPC_E_WRONG_THREAD;
    if (!in_lookup_ && !alive()) return fail(E_FAIL, member, "Object does not exist.");
    return S_OK;
}

HRESULT SimObject::dispatch_failure(HRESULT hr, std::string_view member) {
    return fail(hr, member, dispatch_text(hr));
}

// Returns the first rule that applies and counts the hit, so asking is not free of effects: call
// it once per attempt. Rules with a condition on arguments never match at lookup, where args is
// null.
FaultRule* SimObject::matching_fault(FaultStage stage, std::string_view member, const Args* args) {
    for (FaultRule& f : app_->faults) {
        if (f.stage != stage) continue;
        if (!f.member.empty() && !equal_ignoring_ascii_case(f.member, member)) continue;
        if (!f.object.empty() && f.object != type_name()) continue;
        if (!f.object_name.empty() && f.object_name != selector_name()) continue;
        if (f.when && (!args || !f.when(*args))) continue;
        // With skip 2 and times 1, hits 1 and 2 are counted but passed over, hit 3 strikes, and
        // from then on 3 >= 1 + 2 retires the rule.
        if (f.times >= 0 && f.hits >= f.times + f.skip) continue;
        ++f.hits;
        if (f.hits <= f.skip) continue;
        return &f;
    }
    return nullptr;
}

HRESULT SimObject::call(const Member& m, const Args& args, VARIANT* result) {
    const char kind = m.kind == MemberKind::put ? 'p' : m.kind == MemberKind::get ? 'g' : 'm';
    std::string texts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) texts += ", ";
        texts += arg_text(args[i]);
    }
    // Returning through log gives each path out of this method one entry.
    auto log = [&](HRESULT hr) {
        app_->calls.push_back({std::string(type_name()), m.name, kind, texts, hr});
        return hr;
    };
    auto strike = [&](FaultRule& f) {
        return log(f.description.empty() ? f.hr : fail(f.hr, m.name, f.description));
    };
    FaultRule* f = matching_fault(FaultStage::invoke, m.name, &args);
    // A busy server: the caller's message filter decides whether and when to
    // retry (time passes only in the filter's tick count); without a filter,
    // or when it cancels, the call is rejected.
    std::uint32_t ticks = 0;
    // Each retry asks the table again and uses up another hit. A rule with times 2 rejects two
    // attempts, and the third goes through if the filter keeps waiting.
    while (f && f->action == FaultAction::fail && f->hr == RPC_E_SERVERCALL_RETRYLATER) {
        IMessageFilter* filter = current_message_filter();
        std::uint32_t wait = filter ? filter->RetryRejectedCall(nullptr, ticks, SERVERCALL_RETRYLATER) : 0xFFFFFFFFu;
        if (wait == 0xFFFFFFFFu) return log(RPC_E_CALL_REJECTED);
        ticks += wait;
        f = matching_fault(FaultStage::invoke, m.name, &args);
    }
    if (f) {
        if (f->action == FaultAction::fail) return strike(*f);
        if (f->action == FaultAction::wrong_result) {
            VariantCopy(result, f->result.get());
            return log(S_OK);
        }
        // Only a put is perturbed; its last argument is the new value. The sum is made as R8 and
        // changed back to the argument's own type, so an I4 of 12 with perturb_by 3 arrives as an
        // I4 of 15. The log still shows 12, because texts was built before.
        if (f->action == FaultAction::perturb && m.kind == MemberKind::put && args.size() > 0) {
            const std::size_t last = args.size() - 1;
            Variant v(make_r8(args.r8(last) + f->perturb_by));
            Variant typed;
            VariantChangeType(typed.get(), v.get(), 0, args[last].vt);
            return log(DispatchObject::call(m, args.replaced(last, std::move(typed)), result));
        }
    }
    HRESULT hr = DispatchObject::call(m, args, result);
    if (FAILED(hr)) return log(hr);
    // The member has already run, so its effect on the model stays although the caller sees a
    // failure or another result. A call that failed by itself returned above and uses up no hit
    // here.
    if (FaultRule* after = matching_fault(FaultStage::after, m.name, &args)) {
        if (after->action == FaultAction::wrong_result) {
            VariantCopy(result, after->result.get());
            return log(S_OK);
        }
        // A failing call must not hand back a value, so an object or string already in the result
        // is released.
        VariantClear(result);
        return strike(*after);
    }
    return log(hr);
}

}  // namespace kg::sim::ppt
