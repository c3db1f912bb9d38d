// Regular-expression patterns of REGEXTEST, REGEXEXTRACT and REGEXREPLACE:
// any pattern is translated, bounded and compiled; one that compiles is run
// over a text and a replacement template is expanded for each match.
// Input: first byte flags, then pattern, NUL, text, NUL, template.
#include <cstdint>
#include <string_view>

#include "components/functions/regex/regex_pattern.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(regex_pattern) {
    if (size == 0 || size > 8192) return 0;
    const bool case_insensitive = (data[0] & 1) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    auto cut = [&rest]() {
        const std::size_t nul = rest.find('\0');
        const std::string_view head = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
        return head;
    };
    const std::string_view pattern = cut();
    const std::string_view text = cut();
    const std::string_view templ = rest;
    const auto compiled = kg::sheet::regex::compile_regex(pattern, case_insensitive);
    if (!compiled.ok()) return 0;
    const kg::sheet::regex::Pattern& re = compiled.value();
    (void)re.test(text);
    // Every match under a budget of the bytes the searches may read: a text
    // with many matches spends it and is refused.
    std::uint64_t scanned = 0;
    const auto found = re.find_all(text, 64, [&scanned](std::uint64_t bytes) {
        scanned += bytes;
        return scanned <= (1u << 18);
    });
    KG_FUZZ_EXPECT(found.ok() || scanned > (1u << 18));
    if (!found.ok()) return 0;
    for (const auto& match : found.value()) {
        KG_FUZZ_EXPECT(!match.empty() && match[0].matched);
        KG_FUZZ_EXPECT(match[0].begin <= match[0].end && match[0].end <= text.size());
        (void)re.expand(templ, text, match);
    }
    return 0;
}
