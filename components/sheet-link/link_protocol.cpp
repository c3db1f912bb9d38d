/*
 * Turns the typed messages of both directions into framed JSON lines and turns received lines back
 * into messages or an error text. Outgoing, a visit fills a field object for the held alternative
 * and frame_link_message adds the version, the type and the line feed. Incoming,
 * parse_link_envelope checks size, nesting, version and type first, and the direction's own reader
 * then picks the fields out of the envelope's object. Some members are moved out of that object
 * rather than copied, so each of those can be read only once. The type names stand both in the
 * name tables and in the readers' comparisons, and the two must agree.
 */
#include "components/sheet-link/link_protocol.h"

#include <cmath>
#include <limits>

#include "base/unicode_text.h"

namespace kg::sheet::link {

namespace {

// Joins several lambdas into one callable for std::visit. The using declaration puts their call
// operators in one overload set; without it the calls would be ambiguous between the bases.
template <class... F>
struct LinkOverloads : F... {
    using F::operator()...;
};
// Lets the closure types be deduced from the braces, since lambda types cannot be spelled out.
template <class... F>
LinkOverloads(F...) -> LinkOverloads<F...>;

// A whole number as the readers take it: a JSON integer within the signed
// 64-bit range.
std::optional<std::int64_t> link_whole(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    // The unsigned kind is tested first because a value above the signed range must be refused,
    // not wrapped: 9223372036854775807 is taken, 9223372036854775808 gives none.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::int64_t(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

// A whole number that its writers write unsigned ("seq", "id"): a
// negative one counts as missing, so that what is read is what a writer
// can write back.
std::optional<std::int64_t> link_unsigned(const Json& object, const char* key) {
    auto v = link_whole(object, key);
    if (v && *v < 0) return std::nullopt;
    return v;
}

// A member of another type, null included, reads the same as an absent one; the caller decides
// whether that is an error, a none or an empty text.
std::optional<std::string> link_text(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A member taken out of a parsed line's object (which is read once): a
// chart's document or a sheet's cells are not copied.
Json link_take(Json& object, const char* key) {
    // The key stays in the object with a moved-from value, so the same member must not be read
    // again afterwards. An absent member gives null.
    auto it = object.find(key);
    return it == object.end() ? Json(nullptr) : std::move(*it);
}

// Also the answer for a member of the wrong type or range, because the link_ readers report both
// as none.
std::string link_missing(const char* key) { return std::string(key) + " is missing"; }

// The received type in double quotes for an error text: a quote, a
// backslash and control characters escaped, so that the text stays one
// readable line whatever was sent.
std::string link_unknown_type(std::string_view type) {
    std::string out = "unknown message type \"";
    for (const char ch : type) {
        // Unsigned, because where char is signed the bytes of non-ASCII UTF-8 would be negative,
        // would pass the control test below and would index kHex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// No place is written as null, which parse_window_place reads back as none.
Json link_place_json(const std::optional<WindowPlace>& place) {
    if (!place) return nullptr;
    return Json::array({(*place)[0], (*place)[1], (*place)[2], (*place)[3]});
}

Json link_optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

std::string_view addin_message_type(const AddinMessage& message) {
    // Indexed by the variant's alternative, so the order must follow AddinMessage exactly. An
    // alternative put in the middle of the variant shifts the names after it, and the compiler
    // does not notice.
    static constexpr std::string_view names[] = {"open", "switch", "close", "owner", "quit", "query", "failed", "follow"};
    return names[message.index()];
}

std::string_view helper_message_type(const HelperMessage& message) {
    // Bound to the order of HelperMessage in the same way, and to the names parse_to_addin_message
    // compares with.
    static constexpr std::string_view names[] = {"ready", "opened", "changed", "closed", "error", "state", "openSource"};
    return names[message.index()];
}

std::string frame_link_message(std::string_view type, Json fields) {
    // Anything but an object is replaced by an empty one, so the two assignments that follow
    // always have an object to write to. They come last and therefore win over fields named "v" or
    // "type".
    if (!fields.is_object()) fields = Json::object();
    fields["v"] = kSheetLinkVersion;
    fields["type"] = std::string(type);
    std::string line = dump_compact(fields);
    // JSON escapes a line feed inside a string, so in compact output this is the only one and can
    // serve as the end of the message.
    line += '\n';
    return line;
}

// The version is judged before the type, so a peer of another version gets an error naming both
// versions rather than one about a type it may rightly know.
Result<LinkEnvelope, std::string> parse_link_envelope(std::string_view line) {
    const std::string_view text = trim_unicode_space(line);
    auto parsed = parse_json(text, JsonLimits{kMaxLinkLineBytes, kMaxLinkDepth});
    if (!parsed) return "not a message: " + parsed.error().message;
    if (!parsed->is_object()) return std::string("not a message: not a JSON object");
    const Json& object = *parsed;
    auto v = object.find("v");
    // A negative, fractional or textual version counts as none; what passes can be read as
    // unsigned below without wrapping.
    if (v == object.end() || !(v->is_number_unsigned() || (v->is_number_integer() && v->get<std::int64_t>() >= 0)))
        return std::string("not a message: no protocol version");
    const std::uint64_t version = v->get<std::uint64_t>();
    if (version != std::uint64_t(kSheetLinkVersion))
        return "protocol version " + std::to_string(version) + "; this side speaks " + std::to_string(kSheetLinkVersion);
    auto type = object.find("type");
    if (type == object.end() || !type->is_string()) return std::string("not a message: no type");
    // Braced initializers run left to right: the type is copied out before the object that holds
    // it is moved. Swapping the two would read from a moved-from value.
    return LinkEnvelope{type->get<std::string>(), std::move(*parsed)};
}

// Two levels of answer: the Result fails on a malformed place, while a success holding an empty
// optional means that none was sent.
Result<std::optional<WindowPlace>, std::string> parse_window_place(const Json& object) {
    auto it = object.find("place");
    if (it == object.end() || it->is_null()) return std::optional<WindowPlace>();
    const std::string lead = "place is not [left, top, width, height]: ";
    if (!it->is_array()) return lead + "a JSON " + std::string(json_type_name(*it));
    if (it->size() != 4) return lead + "an array of " + std::to_string(it->size()) + " elements";
    WindowPlace place{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& e = (*it)[i];
        bool ok = false;
        // Each kind is compared in its own 64-bit type before narrowing. -8 is accepted, as a left
        // edge may lie off the main screen; 2147483648 and 10.5 are refused.
        if (e.is_number_unsigned()) {
            ok = e.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
        } else if (e.is_number_integer()) {
            const auto n = e.get<std::int64_t>();
            ok = n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
        }
        if (!ok) return lead + "element " + std::to_string(i) + " is not a 32-bit integer";
        place[i] = std::int32_t(e.get<std::int64_t>());
    }
    return std::optional<WindowPlace>(place);
}

std::string build_to_helper_message(const AddinMessage& message) {
    // Starts as an empty object, which is all that close and quit need: their lines carry just the
    // version and the type.
    Json f = Json::object();
    // The visit compiles only if each alternative has a lambda that takes it, so a new message
    // type cannot be forgotten here.
    std::visit(LinkOverloads{
                   [&](const OpenMessage& m) {
                       f = Json{{"chartRef", m.chart_ref}, {"document", m.document}, {"title", m.title}};
                       f["place"] = link_place_json(m.place);
                   },
                   [&](const SwitchMessage& m) {
                       f = Json{{"chartRef", m.chart_ref}, {"document", m.document}, {"title", m.title}};
                   },
                   [&](const CloseMessage&) {},
                   [&](const OwnerMessage& m) { f["hwnd"] = m.hwnd; },
                   [&](const QuitMessage&) {},
                   [&](const QueryMessage& m) { f["id"] = m.id; },
                   [&](const FailedMessage& m) {
                       f = Json{{"chartRef", m.chart_ref}, {"seq", m.seq}, {"message", m.message}};
                   },
                   [&](const FollowMessage& m) {
                       f["shown"] = m.shown;
                       f["place"] = link_place_json(m.place);
                   },
               },
               message);
    return frame_link_message(addin_message_type(message), std::move(f));
}

std::string build_to_addin_message(const HelperMessage& message) {
    Json f = Json::object();
    std::visit(LinkOverloads{
                   [&](const ReadyMessage& m) { f = Json{{"pid", m.pid}, {"hwnd", m.hwnd}}; },
                   [&](const OpenedMessage& m) {
                       f["chartRef"] = m.chart_ref;
                       // JSON has no NaN or infinity. Null goes out instead, and the reader turns
                       // it back into NaN because null is not a number.
                       f["ms"] = std::isfinite(m.ms) ? Json(m.ms) : Json(nullptr);
                   },
                   [&](const ChangedMessage& m) {
                       // The sequence must not be negative: -1 would go out as
                       // 18446744073709551615, which link_whole refuses on the other side as
                       // missing.
                       f = Json{{"chartRef", m.chart_ref}, {"seq", std::uint64_t(m.seq)}};
                       f["seriesData"] = m.series_data;
                       f["sheet"] = m.sheet;
                       // Left out altogether when unset, so that the receiver can tell "not said"
                       // from false.
                       if (m.transposed) f["transposed"] = *m.transposed;
                   },
                   [&](const ClosedMessage& m) {
                       // Null stands for no chart; link_text finds no string there and gives none
                       // again.
                       f["chartRef"] = link_optional_text(m.chart_ref);
                       f["why"] = m.why;
                   },
                   [&](const ErrorMessage& m) { f["message"] = m.message; },
                   [&](const StateMessage& m) {
                       f = Json{{"id", m.id}, {"visible", m.visible}};
                       f["chartRef"] = link_optional_text(m.chart_ref);
                       f["cells"] = m.cells;
                       f["notice"] = link_optional_text(m.notice);
                   },
                   [&](const OpenSourceMessage& m) { f["chartRef"] = m.chart_ref; },
               },
               message);
    return frame_link_message(helper_message_type(message), std::move(f));
}

Result<AddinMessage, std::string> parse_to_helper_message(std::string_view line) {
    auto envelope = parse_link_envelope(line);
    if (!envelope) return envelope.error();
    const std::string& type = envelope->type;
    Json& o = envelope->object;
    // Both types carry the same three members. Only chartRef is required: an absent document
    // becomes null and an absent title an empty text.
    if (type == "open" || type == "switch") {
        auto ref = link_text(o, "chartRef");
        if (!ref) return link_missing("chartRef");
        Json document = link_take(o, "document");
        std::string title = link_text(o, "title").value_or("");
        // Returns before the place is read, so a malformed "place" in a switch line is ignored,
        // while in an open line it is an error.
        if (type == "switch") return AddinMessage(SwitchMessage{std::move(*ref), std::move(document), std::move(title)});
        auto place = parse_window_place(o);
        if (!place) return place.error();
        return AddinMessage(OpenMessage{std::move(*ref), std::move(document), std::move(title), *place});
    }
    if (type == "close") return AddinMessage(CloseMessage{});
    if (type == "quit") return AddinMessage(QuitMessage{});
    if (type == "owner") {
        // Any signed 64-bit value is accepted for the handle, negative ones too, unlike the id and
        // seq members.
        auto hwnd = link_whole(o, "hwnd");
        if (!hwnd) return link_missing("hwnd");
        return AddinMessage(OwnerMessage{*hwnd});
    }
    if (type == "query") {
        auto id = link_unsigned(o, "id");
        if (!id) return link_missing("id");
        // The conversion loses nothing, as link_unsigned has already dropped negative values.
        return AddinMessage(QueryMessage{std::uint64_t(*id)});
    }
    if (type == "failed") {
        auto ref = link_text(o, "chartRef");
        if (!ref) return link_missing("chartRef");
        auto seq = link_unsigned(o, "seq");
        if (!seq) return link_missing("seq");
        auto text = link_text(o, "message");
        if (!text) return link_missing("message");
        return AddinMessage(FailedMessage{std::move(*ref), std::uint64_t(*seq), std::move(*text)});
    }
    if (type == "follow") {
        // Required and strictly boolean: 1 or "true" is reported as missing, not converted.
        auto shown = o.find("shown");
        if (shown == o.end() || !shown->is_boolean()) return link_missing("shown");
        auto place = parse_window_place(o);
        if (!place) return place.error();
        return AddinMessage(FollowMessage{shown->get<bool>(), *place});
    }
    // Reached only by a type this direction does not know, which includes the types of the other
    // direction.
    return link_unknown_type(type);
}

Result<HelperMessage, std::string> parse_to_addin_message(std::string_view line) {
    auto envelope = parse_link_envelope(line);
    if (!envelope) return envelope.error();
    const std::string& type = envelope->type;
    Json& o = envelope->object;
    if (type == "ready") {
        auto pid = link_whole(o, "pid");
        if (!pid) return link_missing("pid");
        auto hwnd = link_whole(o, "hwnd");
        if (!hwnd) return link_missing("hwnd");
        // Keeps the low 32 bits instead of refusing a wider number: 4294967297 becomes 1 and -1
        // becomes 4294967295.
        return HelperMessage(ReadyMessage{std::uint32_t(std::uint64_t(*pid) & 0xFFFFFFFFu), *hwnd});
    }
    if (type == "opened") {
        auto ref = link_text(o, "chartRef");
        if (!ref) return link_missing("chartRef");
        auto ms = o.find("ms");
        // The time is optional, so a missing or non-numeric one does not spoil the message; NaN
        // marks it as not sent.
        const double value = ms != o.end() && ms->is_number() ? ms->get<double>() : std::nan("");
        return HelperMessage(OpenedMessage{std::move(*ref), value});
    }
    if (type == "changed") {
        auto ref = link_text(o, "chartRef");
        if (!ref) return link_missing("chartRef");
        auto seq = link_unsigned(o, "seq");
        if (!seq) return link_missing("seq");
        std::optional<bool> transposed;
        // A value that is not boolean is treated like an absent one and leaves the optional empty.
        if (auto t = o.find("transposed"); t != o.end() && t->is_boolean()) transposed = t->get<bool>();
        return HelperMessage(
            ChangedMessage{std::move(*ref), *seq, link_take(o, "seriesData"), link_take(o, "sheet"), transposed});
    }
    // Cannot fail once the envelope is good: the chart becomes none and the reason an empty text
    // when they are absent.
    if (type == "closed") return HelperMessage(ClosedMessage{link_text(o, "chartRef"), link_text(o, "why").value_or("")});
    if (type == "error") {
        auto text = link_text(o, "message");
        if (!text) return link_missing("message");
        return HelperMessage(ErrorMessage{std::move(*text)});
    }
    if (type == "state") {
        auto id = link_unsigned(o, "id");
        if (!id) return link_missing("id");
        auto visible = o.find("visible");
        // Only the id is required, since it ties the answer to its query. Visibility counts as
        // false unless a real true was sent, and absent cells become null.
        return HelperMessage(StateMessage{std::uint64_t(*id), link_text(o, "chartRef"),
                                          visible != o.end() && visible->is_boolean() && visible->get<bool>(),
                                          link_take(o, "cells"), link_text(o, "notice")});
    }
    if (type == "openSource") {
        auto ref = link_text(o, "chartRef");
        if (!ref) return link_missing("chartRef");
        return HelperMessage(OpenSourceMessage{std::move(*ref)});
    }
    return link_unknown_type(type);
}

// One pipe name for each direction. Both programs must start from the same base text to meet: "x"
// gives "x-to-helper" and "x-to-addin".
std::string to_helper_pipe_name(std::string_view base) { return std::string(base) + "-to-helper"; }
std::string to_addin_pipe_name(std::string_view base) { return std::string(base) + "-to-addin"; }

}  // namespace kg::sheet::link
