#include "base/json.h"

#include <string>

namespace kg {

namespace {

// Depth is checked by the parser's callback, so a deeply nested text is
// refused before its structure is built (and before recursion could exhaust
// the stack when the value is destroyed).
struct DepthGuard {
    int max_depth;
    int depth = 0;
    bool too_deep = false;

    bool operator()(int event_depth, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
            if (event_depth + 1 > max_depth) {
                too_deep = true;
                return false;
            }
        }
        return true;
    }
};

}  // namespace

Result<Json> parse_json(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) {
        return Error{"json_too_large", "JSON text of " + std::to_string(text.size()) +
                                           " bytes exceeds the limit of " +
                                           std::to_string(limits.max_bytes) + " bytes"};
    }
    DepthGuard guard{limits.max_depth};
    try {
        Json value = Json::parse(
            text.begin(), text.end(),
            [&guard](int depth, Json::parse_event_t event, Json& parsed) {
                return guard(depth, event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/false);
        if (guard.too_deep) {
            return Error{"json_too_deep", "JSON nesting exceeds the limit of " +
                                              std::to_string(limits.max_depth) + " levels"};
        }
        return value;
    } catch (const Json::exception& e) {
        if (guard.too_deep) {
            return Error{"json_too_deep", "JSON nesting exceeds the limit of " +
                                              std::to_string(limits.max_depth) + " levels"};
        }
        return Error{"invalid_json", e.what()};
    } catch (const std::exception& e) {
        return Error{"invalid_json", e.what()};
    }
}

bool strict_equal(const Json& a, const Json& b) {
    using T = Json::value_t;
    const T ta = a.type();
    const T tb = b.type();
    const bool a_int = ta == T::number_integer || ta == T::number_unsigned;
    const bool b_int = tb == T::number_integer || tb == T::number_unsigned;
    if (a_int && b_int) {
        if (ta == tb) return a == b;
        // One signed, one unsigned: equal only for the same non-negative value.
        const Json& s = ta == T::number_integer ? a : b;
        const Json& u = ta == T::number_integer ? b : a;
        const auto sv = s.get<Json::number_integer_t>();
        return sv >= 0 && static_cast<Json::number_unsigned_t>(sv) == u.get<Json::number_unsigned_t>();
    }
    if (ta != tb) return false;
    switch (ta) {
        case T::array: {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!strict_equal(a[i], b[i])) return false;
            return true;
        }
        case T::object: {
            if (a.size() != b.size()) return false;
            auto ib = b.begin();
            for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
                if (ia.key() != ib.key() || !strict_equal(ia.value(), ib.value())) return false;
            }
            return true;
        }
        case T::number_float:
            return a.get<double>() == b.get<double>();
        default:
            return a == b;
    }
}

std::string dump_compact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string_view json_type_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "number";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "binary";
    }
}

}  // namespace kg
