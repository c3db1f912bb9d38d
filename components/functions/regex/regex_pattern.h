// Regular expressions of the REGEX functions, on RE2: leftmost-first
// matching, no backreferences or look-around, numbered and named groups,
// Unicode classes. The pattern syntax users write is translated where RE2
// differs ("(?<name>" groups, Unicode \d, \s and \w), the work of one pattern
// is bounded (pattern size, group nesting, memory, and the bytes the searches
// for every match may read, charged to the caller), and replacement
// templates ($n, ${name}, $name, $$) are expanded here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"

namespace re2 {
class RE2;
}

namespace kg::sheet::regex {

// Longest pattern accepted, in bytes, and deepest group nesting.
inline constexpr std::size_t kMaxPatternBytes = 32'767;
inline constexpr int kMaxNesting = 100;
// The memory budget of one compiled pattern: program and automaton cache.
inline constexpr std::int64_t kMaxMemory = 8 << 20;

// The pattern in RE2's syntax, or none when its groups nest too deeply.
std::optional<std::string> translate_pattern(std::string_view pattern);

class Pattern {
public:
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    // A byte span of the text; a group that took no part is absent.
    struct Span {
        bool matched = false;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    // Group 0 (the whole match) and every explicit group.
    using Match = std::vector<Span>;

    std::size_t group_count() const;  // explicit groups
    bool test(std::string_view text) const;
    // The leftmost-first match at or after byte `from`, or an empty list.
    Match find(std::string_view text, std::size_t from = 0) const;
    // The bytes one search may read, asked for before it runs; false refuses
    // them. A search reads each byte once, but it may read to the end of the
    // text before it settles on a match near its start (`a*b|a` over
    // "aaa..."), so every match of a long text can cost the whole rest of it:
    // the charge bounds that quadratic work.
    using ScanCharge = std::function<bool(std::uint64_t bytes)>;
    // Successive non-overlapping matches, left to right, at most `limit`;
    // #CALC! once `charge` (when given) refuses the bytes of a search.
    ValueOr<std::vector<Match>> find_all(std::string_view text, std::size_t limit,
                                         const ScanCharge& charge = {}) const;
    // A replacement template expanded for one match: $n and ${n} (n digits),
    // ${name} and $name, $$ for "$"; a group that took no part or does not
    // exist gives the empty text.
    std::string expand(std::string_view templ, std::string_view text, const Match& match) const;

private:
    friend ValueOr<Pattern> compile_regex(std::string_view pattern, bool case_insensitive);
    explicit Pattern(std::unique_ptr<re2::RE2> re);
    std::unique_ptr<re2::RE2> re_;
};

// #VALUE! for a pattern that is too long, nests too deeply, does not compile
// or does not fit the memory budget.
ValueOr<Pattern> compile_regex(std::string_view pattern, bool case_insensitive);

}  // namespace kg::sheet::regex
