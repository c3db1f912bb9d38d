/*
 * Turns a user's pattern into a compiled RE2 program and runs it. compile_regex checks the length,
 * has translate_pattern rewrite the syntax and hands the result to RE2; the Pattern it returns
 * owns that program. find is the base of the searches that need positions: find_all calls it
 * repeatedly with a moving start, and expand later reads the spans it recorded. Spans are byte
 * offsets, so expand must be given the same text the match came from.
 */
#include "components/functions/regex/regex_pattern.h"

#include <optional>

#include <re2/re2.h>

namespace kg::sheet::regex {

namespace {

// Unicode forms of the Perl classes (RE2's own are ASCII only).
constexpr std::string_view kDigitClass = "\\p{Nd}";
// These lists carry no brackets of their own, so they can be placed inside a class the user wrote
// or wrapped in "[...]" or "[^...]" outside one.
constexpr std::string_view kSpaceItems = "\\p{Z}\\t\\n\\x{0B}\\f\\r\\x{85}";
constexpr std::string_view kWordItems = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}";

// ASCII only. It decides both what may begin a group name in a pattern and how far a "$name"
// reaches in a template.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// One pass over the pattern, tracking whether it is inside a character class and how many groups
// are open. Syntax errors are not diagnosed here; they are copied through for RE2 to reject.
std::optional<std::string> translate_pattern(std::string_view p) {
    std::string out;
    out.reserve(p.size() + 16);
    bool in_class = false;
    int depth = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        // Escapes come first so that `\(`, `\[` and `\]` change neither the nesting depth nor the
        // class state. A lone backslash at the end falls through and is copied.
        if (c == '\\' && i + 1 < p.size()) {
            const char e = p[i + 1];
            ++i;
            if (e == 'Q') {  // a literal run up to \E is copied untouched
                const std::size_t end = p.find("\\E", i + 1);
                // Without a closing \E the literal run reaches the end of the pattern. Brackets
                // and parentheses inside it are not counted.
                const std::size_t stop = end == std::string_view::npos ? p.size() : end + 2;
                out.append("\\Q");
                out.append(p.substr(i + 1, stop - (i + 1)));
                i = stop - 1;
                continue;
            }
            switch (e) {
                case 'd': out += kDigitClass; break;
                case 'D': out += in_class ? "\\P{Nd}" : "\\P{Nd}"; break;
                case 's':
                    // `[\s,]` needs the bare items, while `\s+` needs its own brackets so that the
                    // repetition covers the whole set.
                    if (in_class) out += kSpaceItems;
                    else out.append("[").append(kSpaceItems).append("]");
                    break;
                case 'w':
                    if (in_class) out += kWordItems;
                    else out.append("[").append(kWordItems).append("]");
                    break;
                case 'S':
                    if (in_class) out += "\\S";  // no Unicode form inside a class
                    else out.append("[^").append(kSpaceItems).append("]");
                    break;
                case 'W':
                    // As with \S, RE2's ASCII meaning stays: `[\W]` matches "é", while `\W`
                    // outside a class does not.
                    if (in_class) out += "\\W";
                    else out.append("[^").append(kWordItems).append("]");
                    break;
                default: out += '\\'; out += e;
            }
            continue;
        }
        // Parentheses are ordinary characters in a class and must not reach the depth count.
        if (in_class) {
            if (c == ']') in_class = false;
            out += c;
            continue;
        }
        if (c == '[') {
            in_class = true;
            out += c;
            // A "]" right after "[" or "[^" is a literal member.
            if (i + 1 < p.size() && p[i + 1] == '^') out += p[++i];
            if (i + 1 < p.size() && p[i + 1] == ']') out += p[++i];
            continue;
        }
        if (c == '(') {
            // Counts groups open at once, including `(?:`, not groups in total: `(a)(b)` never
            // goes beyond 1. The 101st level is refused.
            if (++depth > kMaxNesting) return std::nullopt;
            // "(?<name>" is RE2's "(?P<name>" ("(?<=" and "(?<!" stay and fail).
            if (p.substr(i, 3) == "(?<" && i + 3 < p.size() && is_name_char(p[i + 3])) {
                out += "(?P<";
                i += 2;
                continue;
            }
        } else if (c == ')') {
            // A stray ")" must not push the count below zero, which would allow deeper nesting
            // later on.
            if (depth > 0) --depth;
        }
        out += c;
    }
    return out;
}

// The constructor, destructor and moves are defined here because the header only declares RE2, and
// unique_ptr needs the full type to delete it. A moved-from Pattern holds no program and must not
// be searched.
Pattern::Pattern(std::unique_ptr<re2::RE2> re) : re_(std::move(re)) {}
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

ValueOr<Pattern> compile_regex(std::string_view pattern, bool case_insensitive) {
    // Measures the pattern as written; translation can lengthen it, as the two bytes of `\d`
    // become six.
    if (pattern.size() > kMaxPatternBytes) return CellError::Value;
    const std::optional<std::string> translated = translate_pattern(pattern);
    if (!translated) return CellError::Value;
    re2::RE2::Options options;
    options.set_case_sensitive(!case_insensitive);
    // A bad pattern is an ordinary user error, reported as a cell value, so RE2 should not log it.
    options.set_log_errors(false);
    options.set_max_mem(kMaxMemory);
    auto re = std::make_unique<re2::RE2>(*translated, options);
    if (!re->ok()) return CellError::Value;
    return Pattern(std::move(re));
}

std::size_t Pattern::group_count() const { return static_cast<std::size_t>(re_->NumberOfCapturingGroups()); }

bool Pattern::test(std::string_view text) const {
    // Asking for no groups lets RE2 stop at whether there is a match, without working out where it
    // lies.
    return re_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), re2::RE2::UNANCHORED, nullptr, 0);
}

Pattern::Match Pattern::find(std::string_view text, std::size_t from) const {
    // RE2 reports a group by a null data pointer when it took no part; an
    // empty view without storage would make an empty match look absent.
    if (text.data() == nullptr) text = std::string_view("", 0);
    const std::size_t groups = group_count() + 1;
    std::vector<re2::StringPiece> pieces(groups);
    const re2::StringPiece whole(text.data(), text.size());
    // The whole text is passed along with a start offset, not a cut-off tail, so that `^` does not
    // match again at `from` and `\b` sees the character before it.
    if (from > text.size() ||
        !re_->Match(whole, from, text.size(), re2::RE2::UNANCHORED, pieces.data(), static_cast<int>(groups)))
        return {};
    Match match(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        if (pieces[g].data() == nullptr) continue;
        // The pieces point into `text`, so the pointer difference is the byte offset.
        const auto begin = static_cast<std::size_t>(pieces[g].data() - text.data());
        match[g] = Span{true, begin, begin + pieces[g].size()};
    }
    return match;
}

ValueOr<std::vector<Pattern::Match>> Pattern::find_all(std::string_view text, std::size_t limit,
                                                      const ScanCharge& charge) const {
    std::vector<Match> all;
    std::size_t from = 0;
    // A start equal to the text's size is still searched, since an empty match can lie at the end.
    // `a*` over "baa" gives an empty match at 0, "aa" at 1 and an empty match at 3.
    while (all.size() < limit && from <= text.size()) {
        if (charge && !charge(text.size() - from)) return CellError::Calc;
        Match m = find(text, from);
        if (m.empty()) break;
        const Span whole = m[0];
        all.push_back(std::move(m));
        if (whole.end > whole.begin) {
            from = whole.end;
        } else {
            // After an empty match move on by one whole character.
            from = whole.end + 1;
            while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
        }
    }
    return all;
}

std::string Pattern::expand(std::string_view templ, std::string_view text, const Match& match) const {
    const auto group_text = [&](std::string_view name) -> std::string_view {
        std::size_t index = 0;
        bool numeric = !name.empty();
        for (char c : name) numeric = numeric && c >= '0' && c <= '9';
        if (numeric) {
            // Such a number cannot name a real group, and stopping here keeps the sum below from
            // overflowing.
            if (name.size() > 9) return {};
            for (char c : name) index = index * 10 + static_cast<std::size_t>(c - '0');
        } else {
            const auto& named = re_->NamedCapturingGroups();
            const auto it = named.find(std::string(name));
            if (it == named.end()) return {};
            index = static_cast<std::size_t>(it->second);
        }
        // Index 0 is allowed and gives the whole match.
        if (index >= match.size() || !match[index].matched) return {};
        return text.substr(match[index].begin, match[index].end - match[index].begin);
    };
    std::string out;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // A "$" at the very end has nothing to introduce and stands for itself.
        if (templ[i] != '$' || i + 1 >= templ.size()) {
            out += templ[i];
            continue;
        }
        const char next = templ[i + 1];
        if (next == '$') {
            out += '$';
            ++i;
        } else if (next == '{') {
            const std::size_t close = templ.find('}', i + 2);
            // With no closing brace only the "$" is copied here; the "{" and what follows are then
            // read as ordinary template text.
            if (close == std::string_view::npos) {
                out += templ[i];
                continue;
            }
            out += group_text(templ.substr(i + 2, close - (i + 2)));
            i = close;
        } else if (is_name_char(next)) {
            std::size_t end = i + 1;
            while (end < templ.size() && is_name_char(templ[end])) ++end;
            out += group_text(templ.substr(i + 1, end - (i + 1)));
            i = end - 1;
        } else {
            out += '$';
        }
    }
    return out;
}

}  // namespace kg::sheet::regex
