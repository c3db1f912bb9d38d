/*
 * Runs one "get", "set" or "call" on a member that a dotted text path names. The path is parsed
 * into segments, these are checked against an allow list, and then the walk starts at Application,
 * each member's object becoming the one the next segment is read from. JSON values become VARIANTs
 * on the way in and results become JSON on the way out. "set" and "call" begin the presentation
 * edit after the walk and their values have succeeded, so a bad path or argument starts no edit.
 */
#include "src-pptx-com-addin/src/automation/object_model_tool.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "base/try.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// The IDispatch::Invoke flag for a property read, DISPATCH_PROPERTYGET in Windows terms. Accessors
// and methods go out with kCallFlags instead.
constexpr std::uint16_t kPropertyGet = 2;

// What a member of the allow list is: a property (read, and written by
// "set"), an accessor (a lookup such as Item that changes nothing, so
// "get" may pass through it) or a method (runs only as the last member of
// "call").
enum class MemberKind { property, accessor, method };

// Built once, at the first call. Keys are stored in lower case, so a lookup has to lower its name
// too. emplace does not overwrite: a name put in two lists would keep the kind of the earlier one.
const std::map<std::string, MemberKind, std::less<>>& allowed_members() {
    static const std::map<std::string, MemberKind, std::less<>> table = [] {
        std::map<std::string, MemberKind, std::less<>> t;
        // A name added here can be written by "set" as well as read, since the table has no kind
        // for read-only members; a write to one such as Count is left to the object model to
        // answer.
        for (const char* name :
             {"ActivePresentation", "Presentations", "ActiveWindow", "Windows", "Version", "Name", "Count", "Slides",
              "SlideMaster", "PageSetup", "SlideWidth", "SlideHeight", "FirstSlideNumber", "Shapes", "SlideID",
              "SlideIndex", "SlideNumber", "Layout", "CustomLayout", "CustomLayouts", "Design", "Designs", "Master",
              "SlideShowTransition", "Hidden", "Left", "Top", "Width", "Height", "Rotation", "Id", "Type",
              "AutoShapeType", "Visible", "ZOrderPosition", "HorizontalFlip", "VerticalFlip", "Fill", "Line",
              "ForeColor", "BackColor", "RGB", "ObjectThemeColor", "Transparency", "Weight", "DashStyle", "TextFrame",
              "TextFrame2", "HasTextFrame", "HasText", "HasTable", "HasChart", "TextRange", "Text", "Font", "Size",
              "Bold", "Italic", "Underline", "Color", "ParagraphFormat", "Alignment", "WordWrap", "AutoSize",
              "MarginLeft", "MarginRight", "MarginTop", "MarginBottom", "VerticalAnchor", "Length", "Start",
              "GroupItems", "ParentGroup", "Parent", "AlternativeText", "LockAspectRatio", "Adjustments",
              "Placeholders", "PlaceholderFormat", "View", "Zoom", "Slide", "ViewType", "Selection", "ShapeRange",
              "SlideRange", "SplitHorizontal", "SplitVertical", "ReadOnly", "SnapToGrid", "GridDistance"})
            t.emplace(ascii_lower(name), MemberKind::property);
        // These may stand in the middle of a path under each action, and last under "get" or
        // "call", but "set" refuses one as its last member.
        for (const char* name :
             {"Item", "Range", "FindBySlideID", "Characters", "Paragraphs", "Runs", "Words", "Lines", "Sentences"})
            t.emplace(ascii_lower(name), MemberKind::accessor);
        // A name here runs as the last member of a "call" and is refused everywhere else, so
        // whatever changes the deck belongs in this list and not among the accessors.
        for (const char* name : {"Delete", "Duplicate", "Select", "ZOrder", "Flip", "IncrementLeft", "IncrementTop",
                                 "IncrementRotation", "ScaleWidth", "ScaleHeight", "AddShape", "AddTextbox", "AddLine",
                                 "GotoSlide", "Solid", "MoveTo", "Align", "Distribute", "Group", "InsertAfter",
                                 "InsertBefore", "Replace"})
            t.emplace(ascii_lower(name), MemberKind::method);
        return t;
    }();
    return table;
}

// Members that reach outside the open deck (files, add-ins, macros, links,
// passwords) or the add-in's own storage: named in their refusal.
constexpr std::string_view kOutsideDeck[] = {
    "Quit", "Run", "VBE", "AutomationSecurity", "COMAddIns", "AddIns", "SaveAs", "SaveCopyAs", "Export", "Open",
    "Open2007", "OpenXML", "InsertFromFile", "AddPicture", "AddPicture2", "AddMediaObject", "AddMediaObject2",
    "AddOLEObject", "LoadTheme", "ApplyTemplate", "ApplyTheme", "FileDialog", "FileConverters", "MergeWithBaseline",
    "Merge", "PublishSlides", "ExportAsFixedFormat", "ExportAsFixedFormat2", "ReloadAs", "LinkFormat", "Hyperlink",
    "Follow", "FollowHyperlink", "ActionSettings", "Password", "WritePassword", "RemovePersonalInformation", "Protect",
    "Unprotect", "Tags"};

// Case does not matter: "slides" and "Slides" find the same entry. An empty answer means the name
// is not in the list.
std::optional<MemberKind> member_kind(std::string_view name) {
    auto it = allowed_members().find(ascii_lower(name));
    if (it == allowed_members().end()) return std::nullopt;
    return it->second;
}

// Spelled out for ASCII so that the locale has no say; a byte of a non-ASCII letter or a space
// makes the name invalid.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The checks of a parsed path against the allow list and the action.
OpResult<void> check_path_members(const std::vector<ObjectPathSegment>& segments, std::string_view action) {
    // Runs over the whole path before the allow list is asked, so "Foo.SaveAs" is answered with
    // the hint about the dedicated tools and not with the plain refusal of Foo. These names are
    // absent from the allow list as well, so this pass decides the message, not the outcome.
    for (const auto& s : segments)
        for (std::string_view outside : kOutsideDeck)
            if (ascii_iequals(s.name, outside))
                return op_error_new("refused", s.name +
                                                   " is refused here: it reaches outside the deck. Use the dedicated "
                                                   "tools (save_presentation, export, insert_picture) instead.");
    // With "call", Shapes(1).Delete.Name fails at its second segment, because Delete is a method
    // and not the last member. The same path under "get" fails there too, but with the "get"
    // message, as that test comes first.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& name = segments[i].name;
        const auto kind = member_kind(name);
        if (!kind)
            return op_error_new("refused", name + " is not a member this tool reaches: it reads and changes "
                                                  "presentations, slides, shapes, text and their formats");
        const bool last = i + 1 == segments.size();
        if (*kind == MemberKind::method && action == "get")
            return op_error_new("refused", name + " is a method: get reads properties only; use call");
        if (*kind == MemberKind::method && !last)
            return op_error_new("refused", name + " is a method: only the last member of a call runs one");
        // This is a wrong use of a permitted member, hence invalid_args and not "refused".
        if (last && action == "set" && *kind != MemberKind::property)
            return invalid_args("set writes a property: " + name + " is not one");
    }
    return {};
}

// Stops at the first value that cannot be converted. The Variants made so far are freed with the
// vector, so a failure leaves nothing to clean up.
OpResult<std::vector<com::Variant>> convert_args(const std::vector<Json>& values) {
    std::vector<com::Variant> out;
    out.reserve(values.size());
    for (const Json& v : values) {
        KG_TRY_ASSIGN(auto variant, json_to_variant(v));
        out.push_back(std::move(variant));
    }
    return out;
}

// The call's VARIANTs (still owned by `args`).
std::vector<VARIANT> raw(const std::vector<com::Variant>& args) {
    // These are copies of the VARIANT structs alone: a text in one is still the string that `args`
    // holds. `args` has to outlive the call, and clearing this list would free the texts twice.
    std::vector<VARIANT> out;
    out.reserve(args.size());
    for (const auto& a : args) out.push_back(*a);
    return out;
}

// A name outside the table compares unequal to property and would get kCallFlags; the paths that
// reach this have passed the allow list.
std::uint16_t flags_of(std::string_view name) {
    return member_kind(name) == MemberKind::property ? kPropertyGet : kCallFlags;
}

// One member read with its path arguments. A property given arguments, as
// in Slides(1), is read without them and its collection's Item takes them.
ComResult<com::Variant> read_member(IDispatch* object, const ObjectPathSegment& member,
                                    const std::vector<com::Variant>& args) {
    // One call is enough for a bare property or for an accessor with its arguments, such as
    // Characters(1, 5). Slides(1) takes the two calls below: Slides is read as an object, then
    // Item(1) is called on it.
    if (args.empty() || member_kind(member.name) != MemberKind::property)
        return dispatch_invoke(object, member.name, flags_of(member.name), raw(args));
    // A property given arguments must therefore yield an object; if it does not, the error of this
    // read is returned and Item is not tried.
    auto collection = dispatch_get_object(object, member.name);
    if (!collection) return collection.error();
    return dispatch_invoke(collection->get(), "Item", kCallFlags, raw(args));
}

}  // namespace

// Tries the forms in turn: quoted text, boolean, integer, decimal. The quotes decide the type, so
// "5" in quotes is a text and a bare 5 is a number.
OpResult<Json> parse_path_argument(std::string_view arg_text) {
    const std::string_view t = trim_unicode_space(arg_text);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        std::string text;
        const std::string_view inner = t.substr(1, t.size() - 2);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            text += inner[i];
            // A doubled quote stands for one: the argument "a""b" gives a"b, because the second of
            // the pair is skipped after the first was copied.
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
        }
        return Json(std::move(text));
    }
    // Just these two spellings of each are known. TRUE goes on to the number parsers and is
    // refused there.
    if (t == "True" || t == "true") return Json(true);
    if (t == "False" || t == "false") return Json(false);
    std::string_view body = t;
    const bool sign = !body.empty() && (body.front() == '+' || body.front() == '-');
    std::string_view digits = sign ? body.substr(1) : body;
    // Digits alone after an optional sign. 1.0 and 1e3 fail this test and are read as decimals.
    const bool integer = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    // from_chars reads no leading "+".
    std::string_view number = !body.empty() && body.front() == '+' ? body.substr(1) : body;
    // An integer too large for 64 bits is not an error here: 9223372036854775808 fails this parse
    // and falls through to the decimal one, which gives a double.
    if (integer) {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
        if (ec == std::errc() && end == number.data() + number.size()) return Json(v);
    }
    // Dropping the "+" of "+-5" would leave "-5", which from_chars accepts, so the pair of signs
    // is caught before the parse.
    const bool two_signs = !body.empty() && body.front() == '+' && !number.empty() && number.front() == '-';
    if (!number.empty() && !two_signs) {
        double d = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
        // The end test refuses trailing text as in 12abc, and isfinite refuses the words inf and
        // nan, which from_chars reads as numbers.
        if (ec == std::errc() && end == number.data() + number.size() && std::isfinite(d)) return Json(d);
    }
    return invalid_args("argument " + quoted_text(t) + " is not a number, True/False or a \"quoted\" string");
}

// A single pass from left to right, one segment a turn. Slides(1).Name gives Slides with the
// argument 1, then Name with none. Whether the names are permitted is for check_path_members to
// decide afterwards.
OpResult<std::vector<ObjectPathSegment>> parse_object_path(std::string_view path) {
    const std::string_view text = trim_unicode_space(path);
    std::vector<ObjectPathSegment> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && text[i] != '(' && text[i] != '.') ++i;
        // The name runs up to the next "(" or "."; a leading dot or two in a row leave it empty,
        // which is refused.
        const std::string_view name = text.substr(start, i - start);
        bool name_ok = !name.empty();
        for (char c : name) name_ok = name_ok && is_name_char(c);
        if (!name_ok) return invalid_args(quoted_text(name) + " in the path is not a member name");
        ObjectPathSegment segment{std::string(name), {}};
        if (i < text.size() && text[i] == '(') {
            const std::size_t open = ++i;
            bool quoted = false;
            // The first ")" outside quotes ends the list, so Shapes("Box (2)") keeps its inner
            // parentheses. A doubled quote flips the state twice and leaves it as it was.
            while (i < text.size() && (quoted || text[i] != ')')) {
                if (text[i] == '"') quoted = !quoted;
                ++i;
            }
            if (i >= text.size()) return invalid_args(std::string(name) + "( is not closed");
            const std::string_view inside = text.substr(open, i - open);
            ++i;  // ")"
            // The same text is gone through again to split it at commas, with the quote state
            // started afresh; in "a,b" the comma is inside quotes and does not split.
            quoted = false;
            std::size_t arg_start = 0;
            auto add = [&](std::string_view arg_text) -> OpResult<void> {
                // Tested before the push, so eight arguments pass and the ninth is refused. The
                // message spells the number out and has to change along with kMaxObjectPathArgs.
                if (segment.args.size() == kMaxObjectPathArgs)
                    return invalid_args(std::string(name) + " takes at most 8 arguments here");
                KG_TRY_ASSIGN(auto value, parse_path_argument(arg_text));
                segment.args.push_back(std::move(value));
                return {};
            };
            for (std::size_t k = 0; k < inside.size(); ++k) {
                if (inside[k] == '"') quoted = !quoted;
                if (inside[k] == ',' && !quoted) {
                    KG_TRY(add(inside.substr(arg_start, k - arg_start)));
                    arg_start = k + 1;
                }
            }
            if (quoted) return invalid_args("an argument's quote is not closed");
            const std::string_view last = inside.substr(arg_start);
            // Nothing between the parentheses means no arguments, so Name() parses like Name.
            if (!trim_unicode_space(last).empty()) KG_TRY(add(last));
        }
        if (i < text.size() && text[i] == '.') ++i;
        // As with the arguments, the message repeats the value of kMaxObjectPathMembers: 24
        // members pass, the 25th is refused.
        if (out.size() == kMaxObjectPathMembers) return invalid_args("the path has more than 24 members");
        out.push_back(std::move(segment));
    }
    if (out.empty()) return invalid_args("path is empty");
    return out;
}

OpResult<com::Variant> json_to_variant(const Json& value) {
    if (value.is_boolean()) return com::Variant(com::make_i4(value.get<bool>() ? kTrue : kFalse));
    // Comes before the signed case, since a value above the signed 64-bit range must not be read
    // as an int64.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // 2147483647 still goes as VT_I4 and 2147483648 as VT_R8. A double holds integers exactly
        // up to 2^53; larger ones may be rounded.
        if (v <= 2147483647u) return com::Variant(com::make_i4(std::int32_t(v)));
        return com::Variant(com::make_r8(double(v)));
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= -2147483648LL && v <= 2147483647LL) return com::Variant(com::make_i4(std::int32_t(v)));
        return com::Variant(com::make_r8(double(v)));
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) return invalid_args("numbers must be finite");
        return com::Variant(com::make_r8(d));
    }
    // The length is counted in Unicode scalars, not bytes. A longer text ends in the error below,
    // as do null, arrays and objects.
    if (value.is_string() && count_scalars(value.get_ref<const std::string&>()) <= kMaxTextChars)
        return com::Variant(com::make_bstr(value.get_ref<const std::string&>()));
    return invalid_args("a value is a number, true/false or text of at most 100000 characters");
}

// Has no way to report an error: a value that cannot be expressed becomes null, so null in a reply
// may mean an empty value or a failed conversion.
Json variant_to_json(const VARIANT& value) {
    switch (value.vt) {
        case com::VT_EMPTY:
        case com::VT_NULL: return nullptr;
        case com::VT_BSTR: {
            std::string text;
            if (com::VariantToText(value, &text) != com::S_OK) return nullptr;
            return text;
        }
        // Applies to VT_BOOL alone. A member that answers with the integers -1 and 0 comes back as
        // a number.
        case com::VT_BOOL: return value.boolVal != 0;
        case com::VT_DISPATCH:
        case com::VT_UNKNOWN: {
            // Filled in as far as the object allows. Many objects have no Name or no Count, so a
            // failed read leaves that key null and does not fail the reply.
            Json out{{"object", true}, {"name", nullptr}, {"count", nullptr}};
            auto object = variant_to_dispatch(value);
            if (!object || !*object) return out;
            if (auto name = dispatch_get_string(object->get(), "Name")) out["name"] = *name;
            if (auto count = dispatch_get_f64(object->get(), "Count"); count && std::isfinite(*count)) out["count"] = *count;
            return out;
        }
        // The remaining types go through a double, so an integer 3 is returned as 3.0. NaN and
        // infinity have no form in JSON and become null.
        default: {
            double d = 0;
            if (com::VariantToDouble(value, &d) != com::S_OK || !std::isfinite(d)) return nullptr;
            return Json(d);
        }
    }
}

OpResult<Json> run_object_model_tool(IDispatch* application, const Json& request) {
    const Json* action_arg = arg_of(request, "action");
    // A missing action, or one that is not a string, means "get". object_model_op applies the same
    // default when it decides whether the overlay is to be woken, so the two have to agree.
    const std::string action = action_arg && action_arg->is_string() ? action_arg->get<std::string>() : "get";
    const Json* path_arg = arg_of(request, "path");
    if (!path_arg || !path_arg->is_string())
        return invalid_args("path is required, from Application: ActivePresentation.Slides(1).Shapes(1).Rotation");
    const std::string& path = path_arg->get_ref<const std::string&>();
    if (path.empty() || path.size() > kMaxObjectPathBytes) return invalid_args("path is 1 to 1000 characters");
    // The action is known before anything of the path is read or run.
    if (action != "get" && action != "set" && action != "call")
        return invalid_args("action " + quoted_text(action) + " is get, set or call");
    KG_TRY_ASSIGN(auto segments, parse_object_path(path));
    // Has to stay ahead of the walk: a getter further down runs calls on the live application, and
    // a path refused halfway would already have made some of them.
    KG_TRY(check_path_members(segments, action));
    const Json* value_arg = arg_of(request, "value");
    if (action == "set") {
        if (!segments.back().args.empty()) return invalid_args("set takes a property without arguments as the last member");
        if (!value_arg) return invalid_args("set needs value");
    }
    // Written once the checks have passed, so a refused path leaves no line here. The path is
    // logged with its arguments; "value" and "args" are not.
    write_log("INFO", "ppt_object_model " + action + " " + path);

    auto object = ComPtr<IDispatch>::share(application);
    // Stops one short of the end. For ActivePresentation.Slides(1).Name it reads
    // ActivePresentation, then Slides(1), and leaves Name to the action. A path of one member
    // skips the loop and acts on Application itself.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        KG_TRY_ASSIGN(auto args, convert_args(segments[i].args));
        auto result = read_member(object.get(), segments[i], args);
        if (!result) return powerpoint_error(result.error());
        auto next = variant_to_dispatch(**result);
        if (!next) return powerpoint_error(next.error());
        // The read succeeded but gave no object to go on from, so the reply names the member at
        // which the path broke off.
        if (!*next) return op_error_new("powerpoint", segments[i].name + " is not an object");
        object = std::move(*next);
    }
    const ObjectPathSegment& last = segments.back();
    if (action == "get") {
        KG_TRY_ASSIGN(auto args, convert_args(last.args));
        auto result = read_member(object.get(), last, args);
        if (!result) return powerpoint_error(result.error());
        return Json{{"path", path}, {"value", variant_to_json(**result)}};
    }
    if (action == "set") {
        // Converted before the edit begins, so a value of the wrong type starts no undo entry.
        KG_TRY_ASSIGN(auto value, json_to_variant(*value_arg));
        KG_TRY_ASSIGN(auto presentation, om_get(application, "ActivePresentation"));
        KG_TRY(begin_presentation_edit(application, presentation.get()));
        if (auto put = dispatch_put(object.get(), last.name, *value); !put) return powerpoint_error(put.error());
        // Read back so that the reply carries what the object now holds, which may differ from the
        // value sent.
        auto back = dispatch_invoke(object.get(), last.name, kPropertyGet);
        if (!back) return powerpoint_error(back.error());
        return Json{{"path", path}, {"value", variant_to_json(**back)}};
    }
    // Arguments in the path come first and those of the request's "args" follow: AddShape(1) with
    // [10, 20, 100, 50] is called with 1, 10, 20, 100, 50.
    KG_TRY_ASSIGN(auto args, convert_args(last.args));
    if (const Json* extra = arg_of(request, "args"); extra && extra->is_array()) {
        // The limit counts the array alone, apart from the arguments already in the path. Entries
        // past the eighth are not read.
        for (std::size_t k = 0; k < extra->size() && k < kMaxObjectPathArgs; ++k) {
            KG_TRY_ASSIGN(auto v, json_to_variant((*extra)[k]));
            args.push_back(std::move(v));
        }
    }
    KG_TRY_ASSIGN(auto presentation, om_get(application, "ActivePresentation"));
    KG_TRY(begin_presentation_edit(application, presentation.get()));
    // `args` stays alive until the call returns, as raw hands over struct copies that point into
    // it.
    auto result = dispatch_invoke(object.get(), last.name, kCallFlags, raw(args));
    if (!result) return powerpoint_error(result.error());
    return Json{{"path", path}, {"result", variant_to_json(**result)}};
}

}  // namespace kg::addin
