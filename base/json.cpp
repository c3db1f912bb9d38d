#include "base/json.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kg {

namespace {

// The library's tree builder with the depth counted as arrays and objects
// open, so a deeply nested text is refused before its structure is built
// (and before recursion could exhaust the stack when the value is
// destroyed). The parser's callback form would do the same, but it builds a
// value for every key to hand to the callback and calls it for every event:
// under the sanitizers that was half the parse of a stored chart document.
class DepthLimitedBuilder {
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;
    DepthLimitedBuilder(Json& root, const JsonLimits& limits)
        : builder_(root, /*allow_exceptions=*/true), max_depth_(limits.max_depth), max_values_(limits.max_values),
          unique_members_(limits.unique_members) {}

    bool null() { return counted() && builder_.null(); }
    bool boolean(bool v) { return counted() && builder_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return counted() && builder_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return counted() && builder_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        return counted() && builder_.number_float(v, text);
    }
    bool string(Json::string_t& v) { return counted() && builder_.string(v); }
    bool binary(Json::binary_t& v) { return counted() && builder_.binary(v); }
    bool key(Json::string_t& v) {
        if (unique_members_ && !members_.back().insert(v).second) {
            duplicate_ = v;
            return false;
        }
        return builder_.key(v);
    }
    bool start_object(std::size_t n) {
        if (!counted() || !open()) return false;
        if (unique_members_) members_.emplace_back();
        return builder_.start_object(n);
    }
    bool start_array(std::size_t n) { return counted() && open() && builder_.start_array(n); }
    bool end_object() {
        --depth_;
        if (unique_members_) members_.pop_back();
        return builder_.end_object();
    }
    bool end_array() { --depth_; return builder_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        // A number past the double range is refused with no position of its
        // own: keep where its token starts for the refusal.
        if (at >= token.size()) token_start_ = at - token.size();
        return builder_.parse_error(at, token, e);
    }

    bool too_deep() const { return too_deep_; }
    bool too_many() const { return too_many_; }
    const std::optional<std::string>& duplicate() const { return duplicate_; }
    // The byte offset of the token the parse stopped on, when it stopped on one.
    std::optional<std::size_t> token_start() const { return token_start_; }

private:
    bool open() {
        if (++depth_ > max_depth_) too_deep_ = true;
        return !too_deep_;
    }
    bool counted() {
        if (++values_ > max_values_) too_many_ = true;
        return !too_many_;
    }

    Builder builder_;
    int max_depth_;
    std::size_t max_values_;
    bool unique_members_;
    int depth_ = 0;
    std::size_t values_ = 0;
    bool too_deep_ = false;
    bool too_many_ = false;
    // The member names of each object open, innermost last (only when
    // members must be unique).
    std::vector<std::set<std::string>> members_;
    std::optional<std::string> duplicate_;
    std::optional<std::size_t> token_start_;
};

// A byte offset as a reader counts: lines and columns from 1, a column
// counting bytes.
std::string place_text(std::string_view text, std::size_t at) {
    const std::string_view before = text.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(at - line_start + 1);
}

// Where a parse stopped. `read` is the count of bytes the parser took, the
// last of them the one it could not use.
std::string parse_stop_text(std::string_view text, std::size_t read) {
    const std::size_t at = std::min(read == 0 ? 0 : read - 1, text.size());
    const std::string where = place_text(text, at);
    if (at >= text.size()) return "not valid JSON: the text ends early, at " + where;
    return "not valid JSON: unexpected text at " + where;
}

// The library's code for a number too large for a double ("1e999").
constexpr int kNumberOverflow = 406;

}  // namespace

Result<Json> parse_json(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) {
        return Error{"json_too_large", "JSON text of " + std::to_string(text.size()) +
                                           " bytes exceeds the limit of " +
                                           std::to_string(limits.max_bytes) + " bytes"};
    }
    Json value;
    DepthLimitedBuilder builder(value, limits);
    // The refusals the builder stopped the parse for, before the parser's own.
    auto builder_refusal = [&]() -> std::optional<Error> {
        if (builder.too_deep())
            return Error{"json_too_deep",
                         "JSON nesting exceeds the limit of " + std::to_string(limits.max_depth) + " levels"};
        if (builder.too_many())
            return Error{"json_too_many_values",
                         "JSON holds more than " + std::to_string(limits.max_values) + " values"};
        if (const auto& name = builder.duplicate()) {
            // A long name is shown by its start.
            const std::size_t shown = std::min<std::size_t>(name->size(), 64);
            return Error{"json_duplicate_member",
                         "an object names the member " + dump_compact(Json(name->substr(0, shown))) +
                             (shown < name->size() ? " (cut)" : "") + " twice"};
        }
        return std::nullopt;
    };
    try {
        using Input = nlohmann::detail::iterator_input_adapter<const char*>;
        nlohmann::detail::parser<Json, Input> parser(Input(text.data(), text.data() + text.size()), nullptr,
                                                     /*allow_exceptions=*/true, /*skip_comments=*/false);
        const bool read = parser.sax_parse(&builder, /*strict=*/true);
        if (auto refused = builder_refusal()) return *refused;
        if (!read) return Error{"invalid_json", "the JSON text could not be read"};
        return value;
    } catch (const Json::parse_error& e) {
        if (auto refused = builder_refusal()) return *refused;
        return Error{"invalid_json", parse_stop_text(text, e.byte)};
    } catch (const Json::exception& e) {
        if (auto refused = builder_refusal()) return *refused;
        if (e.id == kNumberOverflow) {
            const std::size_t at = std::min(builder.token_start().value_or(text.size()), text.size());
            return Error{"invalid_json", "not valid JSON: a number out of range at " + place_text(text, at)};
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

bool same_json_exactly(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::array:
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!same_json_exactly(a[i], b[i])) return false;
            return true;
        case Json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
                if (ia.key() != ib.key() || !same_json_exactly(ia.value(), ib.value())) return false;
            return true;
        }
        case Json::value_t::number_float:
            return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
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
