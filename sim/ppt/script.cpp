/*
 * Runs a JSON-lines script against the simulated application through late-bound COM calls.
 * run_script reads one line at a time and hands it to run_user, to script_add_fault or to invoke;
 * for a call it first walks the path object by object, then calls the member on the last one.
 * to_variant and to_json translate values on the way in and out, and the JSON form is also what
 * expectations and fault conditions compare. State carries over from line to line: the
 * application, its fault table and the objects kept with "as".
 */
#include "sim/ppt/script.h"

#include <charconv>
#include <map>

#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/safearray.h"
#include "sim/ppt/objects_util.h"

namespace kg::sim::ppt {

using namespace kg::platform::com;

namespace {

// Integers are tested before other numbers because is_number holds for them too; the other order
// would send 1 as an R8.
Variant to_variant(const Json& j) {
    if (j.is_null()) return Variant(make_missing());
    if (j.is_boolean()) return Variant(make_bool(j.get<bool>()));
    if (j.is_number_integer()) return Variant(make_i4(static_cast<std::int32_t>(j.get<std::int64_t>())));
    if (j.is_number()) return Variant(make_r8(j.get<double>()));
    if (j.is_string()) return Variant(make_bstr(j.get<std::string>()));
    if (j.is_array()) {
        // An empty list does not count as points and becomes an empty vector of VARIANTs. One
        // element that is not a pair of numbers is enough to make the whole list a vector:
        // [[1,2],[3]] holds two arrays.
        bool points = !j.empty();
        for (const auto& e : j) points = points && e.is_array() && e.size() == 2 && e[0].is_number() && e[1].is_number();
        VARIANT v{};
        if (points) {
            // The first dimension picks the pair and the second x or y, both counted from 0, so
            // [[1,2],[3,4]] puts 4 at (1,1).
            SAFEARRAYBOUND b[2] = {{std::uint32_t(j.size()), 0}, {2, 0}};
            v.vt = VT_ARRAY | VT_R4;
            v.parray = SafeArrayCreate(VT_R4, 2, b);
            for (std::size_t i = 0; i < j.size(); ++i)
                for (std::int32_t k = 0; k < 2; ++k) {
                    float f = j[i][std::size_t(k)].get<float>();
                    std::int32_t idx[2] = {std::int32_t(i), k};
                    SafeArrayPutElement(v.parray, idx, &f);
                }
        } else {
            v.vt = VT_ARRAY | VT_VARIANT;
            v.parray = SafeArrayCreateVector(VT_VARIANT, 0, std::uint32_t(j.size()));
            for (std::size_t i = 0; i < j.size(); ++i) {
                Variant e = to_variant(j[i]);
                std::int32_t idx = std::int32_t(i);
                SafeArrayPutElement(v.parray, &idx, e.get());
            }
        }
        return Variant(v);
    }
    return Variant();
}

// I2, I4 and the floating types all become JSON numbers, so a script need not know which one a
// member returns. An R4 is widened as it is: 12.5 compares equal to a script's 12.5, but 0.1f does
// not equal 0.1. VT_EMPTY reads as null, and a type without a case as "<value>".
Json to_json(const VARIANT& v) {
    switch (v.vt) {
        case VT_EMPTY: return nullptr;
        case VT_I2: return v.iVal;
        case VT_I4: return v.lVal;
        case VT_R4: return v.fltVal;
        case VT_R8: return v.dblVal;
        case VT_BOOL: return v.boolVal != 0;
        case VT_BSTR: return utf16_to_utf8(bstr_view(v.bstrVal));
        case VT_DISPATCH:
        case VT_UNKNOWN: return "<object>";
        default: return "<value>";
    }
}

// A failed call's code with the description its error object gave; the message is empty when the
// thread had no error object.
struct CallError {
    HRESULT hr;
    std::string message;
};

// One call by name; fills `out` or returns the failure.
std::optional<CallError> invoke(IDispatch* obj, const std::string& member, std::uint16_t flags,
                                const std::vector<Variant>& args, Variant* out) {
    std::u16string name = utf8_to_utf16(member);
    const char16_t* names[] = {name.c_str()};
    DISPID id = 0;
    // GetErrorInfo hands over the thread's error object and clears it, so this failure's text
    // cannot turn up again in a later one. It must therefore be read once, right after the failing
    // call.
    auto error = [&](HRESULT hr) {
        IErrorInfo* info = nullptr;
        std::string text;
        if (GetErrorInfo(0, &info) == S_OK) {
            BSTR d = nullptr;
            info->GetDescription(&d);
            text = utf16_to_utf8(bstr_view(d));
            SysFreeString(d);
            info->Release();
        }
        return CallError{hr, text};
    };
    if (HRESULT hr = obj->GetIDsOfNames(IID_NULL, names, 1, 0, &id); FAILED(hr)) return error(hr);
    std::vector<VARIANT> wire;
    // DISPPARAMS takes arguments last first: 1, 10, 20 travel as 20, 10, 1. The entries are plain
    // struct copies that share strings and arrays with args, so args stays the owner and has to
    // outlive Invoke.
    for (auto it = args.rbegin(); it != args.rend(); ++it) wire.push_back(**it);
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS p;
    p.rgvarg = wire.data();
    p.cArgs = std::uint32_t(wire.size());
    // COM expects the new value of a property put as a named argument with DISPID_PROPERTYPUT.
    // Named arguments come first in rgvarg, and after the reversal that slot holds the script's
    // last argument; those before it act as indexes.
    if (flags == DISPATCH_PROPERTYPUT) {
        p.rgdispidNamedArgs = &put;
        p.cNamedArgs = 1;
    }
    if (HRESULT hr = obj->Invoke(id, IID_NULL, 0x409, flags, &p, out->get(), nullptr, nullptr); FAILED(hr))
        return error(hr);
    return std::nullopt;
}

// Splits "A.Item(1).B" at dots outside parentheses and quotes.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    bool quoted = false;
    for (char c : path) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')') --depth;
        // Only a dot at depth 0 and outside quotes separates: Shapes.Item("a.b").Left gives
        // Shapes, Item("a.b") and Left.
        if (c == '.' && depth == 0 && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // An empty path gives no segments at all, which makes the call go to the starting object
    // itself.
    if (!path.empty()) out.push_back(cur);
    return out;
}

// Accepts a number, signed or unsigned, or hexadecimal text with or without "0x": 2147500037,
// -2147467259 and "0x80004005" all give the same HRESULT. Text goes through 32 unsigned bits
// because failure codes have the top bit set and would overflow a signed parse.
std::optional<HRESULT> parse_hr(const Json& j) {
    if (j.is_number_integer()) return static_cast<HRESULT>(j.get<std::int64_t>());
    if (!j.is_string()) return std::nullopt;
    std::string s = j.get<std::string>();
    if (s.rfind("0x", 0) == 0) s = s.substr(2);
    std::uint32_t bits = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    // The whole text has to be consumed, so "0x8000zz" is refused instead of read as 0x8000.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return static_cast<HRESULT>(bits);
}

// Looks up the line's shapes by name on a slide counted from 1, the first by default. The caller
// tells failure by a non-empty error, since an empty list is also a valid answer when the line
// names no shapes.
std::vector<ShapePtr> find_shapes(SimApp& app, const Json& line, std::string* error) {
    auto p = app.active_presentation();
    std::int64_t slide = line.value("slide", 1);
    if (!p || slide < 1 || slide > std::int64_t(p->slides.size())) {
        *error = "no such slide";
        return {};
    }
    std::vector<ShapePtr> out;
    auto& shapes = p->slides[std::size_t(slide - 1)]->shapes;
    for (const auto& n : line.value("shapes", Json::array())) {
        ShapePtr hit;
        // Searches depth first, a group before its items. The walk goes on after a match, but the
        // test of hit keeps the first one, so a group named "A" wins over a shape "A" inside it.
        std::function<void(const std::vector<ShapePtr>&)> look = [&](const std::vector<ShapePtr>& list) {
            for (const auto& s : list) {
                if (!hit && s->name == n.get<std::string>()) hit = s;
                look(s->items);
            }
        };
        look(shapes);
        if (!hit) {
            *error = "no shape " + n.dump();
            return {};
        }
        out.push_back(hit);
    }
    return out;
}

std::optional<std::string> run_user(SimApp& app, const Json& line) {
    std::string action = line.value("user", "");
    // Undo comes before the shape lookup because it needs neither a slide nor shapes. For the
    // other actions every name is resolved first, so one unknown name stops the line before
    // anything has changed.
    if (action == "undo") return app.undo() ? std::nullopt : std::optional<std::string>("nothing to undo");
    std::string error;
    auto shapes = find_shapes(app, line, &error);
    if (!error.empty()) return error;
    // Select accepts an empty list; the actions below it need at least one shape, and resize and
    // ungroup use only the first.
    if (action == "select") {
        app.user_select(*app.active_presentation(), shapes);
    } else if (shapes.empty()) {
        return "no shapes given";
    } else if (action == "move") {
        for (auto& s : shapes) app.user_move(s, line.value("dx", 0.0f), line.value("dy", 0.0f));
    } else if (action == "resize") {
        app.user_resize(shapes[0], line.value("width", shapes[0]->width), line.value("height", shapes[0]->height));
    } else if (action == "delete") {
        app.user_delete(shapes);
    } else if (action == "group") {
        if (!app.user_group(shapes)) return "these shapes cannot be grouped";
    } else if (action == "ungroup") {
        if (shapes[0]->type != msoGroup) return "not a group";
        app.user_ungroup(shapes[0]);
    } else {
        return "unknown user action " + action;
    }
    return std::nullopt;
}

// Fields left out get defaults, so a rule with just a member fails matching calls at the invoke
// stage without limit. The rule joins the table in the last step, after its fields have been read.
std::optional<std::string> script_add_fault(SimApp& app, const Json& f) {
    FaultRule rule;
    rule.member = f.value("member", "");
    rule.object = f.value("object", "");
    rule.object_name = f.value("objectName", "");
    std::string stage = f.value("stage", "invoke");
    rule.stage = stage == "lookup" ? FaultStage::lookup : stage == "after" ? FaultStage::after : FaultStage::invoke;
    std::string action = f.value("action", "fail");
    rule.action = action == "wrongResult" ? FaultAction::wrong_result
                  : action == "perturb"   ? FaultAction::perturb
                                          : FaultAction::fail;
    if (f.contains("hr")) {
        auto hr = parse_hr(f["hr"]);
        if (!hr) return "bad hr";
        rule.hr = *hr;
    }
    rule.description = f.value("description", "");
    if (f.contains("result")) rule.result = to_variant(f["result"]);
    rule.perturb_by = f.value("perturbBy", 0.0);
    rule.skip = f.value("skip", 0);
    // A negative count means no limit. With skip 2 and times 1, the third matching call is the
    // only one struck.
    rule.times = f.value("times", -1);
    if (f.contains("argEquals") && f["argEquals"].is_array() && f["argEquals"].size() == 2) {
        std::size_t i = f["argEquals"][0].get<std::size_t>();
        Json want = f["argEquals"][1];
        // The argument index counts from 0, and an index past the call's arguments means no match.
        // Comparing as JSON lets 1 match an I2 as well as an I4. The lambda holds copies because
        // the rule outlives the parsed line.
        rule.when = [i, want](const Args& a) { return i < a.size() && to_json(a[i]) == want; };
    }
    app.faults.push_back(std::move(rule));
    return std::nullopt;
}

}  // namespace

// Reading a JSON field as the wrong kind throws, for example "skip": "two"; here that becomes a
// returned reason, and the fault table is unchanged.
std::optional<std::string> add_fault_rule(SimApp& app, const Json& rule) {
    if (!rule.is_object()) return "a fault rule is an object";
    try {
        return script_add_fault(app, rule);
    } catch (const std::exception& e) {  // a field of the wrong kind
        return std::string("bad fault rule: ") + e.what();
    }
}

ScriptOutcome run_script(SimApp& app, std::string_view jsonl) {
    ScriptOutcome out;
    ComPtr<IDispatch> root = app.application();
    std::map<std::string, ComPtr<IDispatch>> saved;  // results kept with "as"
    std::size_t line_no = 0;
    std::size_t pos = 0;
    while (pos < jsonl.size()) {
        std::size_t end = jsonl.find('\n', pos);
        std::string_view text = jsonl.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // The last line may lack its newline. Blank lines are skipped only after line_no has
        // counted them, so reported numbers match the script text.
        pos = end == std::string_view::npos ? jsonl.size() : end + 1;
        ++line_no;
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        auto fail = [&](const std::string& what) { out.failures.push_back("line " + std::to_string(line_no) + ": " + what); };
        auto parsed = parse_json(text, JsonLimits{1 << 20, 32});
        if (!parsed || !parsed->is_object()) {
            fail(parsed ? "not an object" : parsed.error().message);
            continue;
        }
        const Json& line = *parsed;
        if (line.contains("user")) {
            if (auto e = run_user(app, line)) fail(*e);
            out.transcript.push_back({{"user", line["user"]}, {"ok", true}});
            continue;
        }
        if (line.contains("fault")) {
            if (auto e = script_add_fault(app, line["fault"])) fail(*e);
            continue;
        }
        std::string kind = line.value("call", "");
        // Zero marks a kind that is none of the three.
        std::uint16_t flags = kind == "put" ? DISPATCH_PROPERTYPUT : kind == "get" ? DISPATCH_PROPERTYGET
                              : kind == "method"                  ? DISPATCH_METHOD
                                                                  : 0;
        if (!flags) {
            fail("unknown call kind");
            continue;
        }
        // Walk the path.
        ComPtr<IDispatch> cur = root;
        std::optional<CallError> error;
        std::vector<std::string> segments = split_path(line.value("path", ""));
        // The "$name" segment is removed once resolved, and the rest of the path is walked from
        // the saved object. "$box" alone leaves no segments, so the member is called on that
        // object directly.
        if (!segments.empty() && !segments[0].empty() && segments[0][0] == '$') {
            auto it = saved.find(segments[0].substr(1));
            if (it == saved.end()) {
                fail("no saved object " + segments[0]);
                continue;
            }
            cur = it->second;
            segments.erase(segments.begin());
        }
        for (const std::string& seg : segments) {
            std::string name = seg;
            std::vector<Variant> args;
            // The text between the parentheses is wrapped in brackets and parsed as a JSON list:
            // Item(1) gives the name Item and [1], and Item() gives an empty list.
            if (auto open = seg.find('('); open != std::string::npos && seg.back() == ')') {
                name = seg.substr(0, open);
                auto list = parse_json("[" + seg.substr(open + 1, seg.size() - open - 2) + "]");
                if (!list) {
                    error = CallError{E_INVALIDARG, "bad arguments in " + seg};
                    break;
                }
                for (const auto& a : *list) args.push_back(to_variant(a));
            }
            Variant r;
            // Both flags are passed because a segment may be a property, such as Slides, or a
            // method, such as Item.
            error = invoke(cur.get(), name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &r);
            if (error) break;
            // Each step has to yield a non-null object, or there would be nothing to call the next
            // segment on.
            if (r->vt != VT_DISPATCH || !r->pdispVal) {
                error = CallError{TYPE_E_TYPEMISMATCH, seg + " is not an object"};
                break;
            }
            cur = ComPtr<IDispatch>::share(r->pdispVal);
        }
        Variant result;
        // A path that failed skips the member call but is reported the same way below, so
        // "expectError" can also name the error of a path segment.
        if (!error) {
            std::vector<Variant> args;
            for (const auto& a : line.value("args", Json::array())) args.push_back(to_variant(a));
            // "get" and "method" go out with the same two flags; only "put" is sent differently.
            if (flags != DISPATCH_PROPERTYPUT) flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
            error = invoke(cur.get(), line.value("member", ""), flags, args, &result);
        }
        if (error) {
            out.transcript.push_back({{"error", {{"hr", hresult_hex(error->hr)}, {"message", error->message}}}});
            if (!line.contains("expectError")) {
                fail("failed with " + hresult_hex(error->hr) + " " + error->message);
            } else if (parse_hr(line["expectError"]) != error->hr) {
                fail("failed with " + hresult_hex(error->hr) + ", expected " + line["expectError"].dump());
            }
            continue;
        }
        // A result that is not an object leaves the name as it was; an object replaces the one
        // saved under that name before.
        if (line.contains("as") && result->vt == VT_DISPATCH && result->pdispVal)
            saved[line.value("as", "")] = ComPtr<IDispatch>::share(result->pdispVal);
        Json value = to_json(*result);
        out.transcript.push_back({{"result", value}});
        if (line.contains("expectError")) fail("succeeded, expected " + line["expectError"].dump());
        if (line.contains("expect") && !(line["expect"] == value))
            fail("got " + value.dump() + ", expected " + line["expect"].dump());
    }
    return out;
}

}  // namespace kg::sim::ppt
