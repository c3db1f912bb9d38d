/*
 * Turns JSON text into a list of scenarios with a single JsonReader that carries the position and
 * the first fault. The list reader takes each scenario as a record and passes the elements of its
 * "values" to read_any_json, which calls itself for nested arrays and objects. Failures travel up
 * as false, and the error is fetched from the reader once, at the end.
 */
#include "components/engine/io/scenario_list.h"

namespace kg::sheet::io {

bool read_any_json(JsonReader& r, kg::Json& out) {
    r.skip_ws();
    if (r.at_end()) return r.fail_at_next("EOF while parsing a value");
    switch (r.peek()) {
    case 'n':
        if (!r.take_null()) return false;
        out = nullptr;
        return true;
    case 't':
    case 'f': {
        bool b = false;
        if (!r.read_bool(b)) return false;
        out = b;
        return true;
    }
    case '"': {
        std::string s;
        if (!r.read_string(s)) return false;
        out = std::move(s);
        return true;
    }
    case '[':
        // Set before reading, so [] gives an empty array and not a null value.
        out = kg::Json::array();
        return r.read_list([&] {
            kg::Json e;
            if (!read_any_json(r, e)) return false;
            out.push_back(std::move(e));
            return true;
        });
    case '{':
        out = kg::Json::object();
        return r.read_text_map([&](std::string key) { return read_any_json(r, out[key]); });
    // Any other first character is left to read_number() to accept or refuse. Integers are stored
    // from their own members and do not pass through a double.
    default: {
        JsonNumber n;
        if (!r.read_number(n)) return false;
        switch (n.kind) {
        case JsonNumber::Kind::Unsigned: out = n.u; break;
        case JsonNumber::Kind::Negative: out = n.i; break;
        case JsonNumber::Kind::Float: out = n.f; break;
        }
        return true;
    }
    }
}

kg::Result<std::vector<Scenario>, JsonReadError> read_scenario_list_json(std::string_view text) {
    static constexpr FieldSpec k[] = {{"name"}, {"sheet"}, {"changing"}, {"values"}, {"comment", FieldKind::Defaulted}};
    JsonReader r(text);
    std::vector<Scenario> list;
    bool ok = r.read_list([&] {
        Scenario s;
        if (!r.read_record("Scenario", k, [&](std::size_t i) {
                switch (i) {
                case 0: return r.read_string(s.name);
                case 1: return r.read_string(s.sheet);
                case 2: return r.read_string(s.changing);
                case 3:
                    return r.read_list([&] {
                        s.values.emplace_back();
                        return read_any_json(r, s.values.back());
                    });
                default: return r.read_string(s.comment);
                }
            }))
            return false;
        // Only a scenario read in full joins the list.
        list.push_back(std::move(s));
        return true;
    });
    // finish() runs only if the list was read. When either fails, the scenarios gathered so far
    // are dropped.
    if (!ok || !r.finish()) return r.error();
    return list;
}

}  // namespace kg::sheet::io
