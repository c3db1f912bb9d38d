/*
 * Answers the three regex worksheet functions on top of Pattern. Each call reads its arguments one
 * at a time and returns the first error it meets, then compiles the pattern and runs test, find or
 * find_all on the text. Matches come back as byte offsets, which span_text cuts into cell text and
 * the replacement code uses to copy what lies between matches. Searches for all matches are
 * charged to the context through scan_charge; single searches are not. Replacement templates pass
 * through brace_numbered_groups before expand reads them.
 */
#include "components/functions/regex/regex_functions.h"

#include <limits>
#include <string>

#include "components/functions/function_context.h"
#include "components/functions/regex/regex_pattern.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

using regex::Pattern;

// The most matches mode 1 of REGEXEXTRACT returns; find_all stops at this count without an error.
constexpr std::size_t kMaxExtracted = 1'000'000;
// The bytes a search may read cost the caller one step per 128 (and a step
// for the search itself): about what evaluating a node costs, so that the
// searches of a long text with many matches spend the evaluation's budget
// as formulas would, and a pattern that reads the rest of the text at every
// match (`a*b|a`) ends in #CALC! rather than minutes of work.
constexpr std::uint64_t kScanBytesPerStep = 128;

Pattern::ScanCharge scan_charge(FunctionContext& context) {
    // The added step makes even a search over no remaining bytes cost something: 1000 bytes cost
    // 1000 / 128 + 1 = 8 steps. The function holds a reference to the context and must not outlive
    // it.
    return [&context](std::uint64_t bytes) { return context.charge_steps(bytes / kScanBytesPerStep + 1); };
}

std::string span_text(std::string_view text, const Pattern::Span& span) {
    // A group that took no part gives the same empty text as one that matched nothing.
    return span.matched ? std::string(text.substr(span.begin, span.end - span.begin)) : std::string();
}

// "$" followed by digits becomes "${digits}", so "$1a" is group 1 and "a".
std::string brace_numbered_groups(std::string_view templ) {
    std::string out;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // The pair is copied whole so that its second "$" cannot start a group. "$$1" must stay as
        // it is and expand to "$1"; without this branch it would become "$${1}" and expand to
        // "${1}".
        if (templ[i] == '$' && i + 1 < templ.size() && templ[i + 1] == '$') {
            out += "$$";
            ++i;
            continue;
        }
        if (templ[i] == '$' && i + 1 < templ.size() && templ[i + 1] >= '0' && templ[i + 1] <= '9') {
            // The whole run of digits is the number, so "$12" means group 12, not group 1 followed
            // by "2".
            std::size_t end = i + 1;
            while (end < templ.size() && templ[end] >= '0' && templ[end] <= '9') ++end;
            // The braces are needed because expand takes letters, digits and underscores as one
            // name, and would look for a group named "1a".
            out += "${";
            out.append(templ.substr(i + 1, end - (i + 1)));
            out += '}';
            i = end - 1;
            continue;
        }
        out += templ[i];
    }
    return out;
}

}  // namespace

Value fn_regextest(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::string> pattern = text_arg(args, 1);
    if (!pattern.ok()) return finish_result(pattern.error());
    const ValueOr<int> flag = zero_one_arg(args, 2);
    if (!flag.ok()) return finish_result(flag.error());
    // A flag of 1 asks for matching without regard to case.
    const ValueOr<Pattern> re = regex::compile_regex(pattern.value(), flag.value() == 1);
    if (!re.ok()) return finish_result(re.error());
    return Value::boolean(re.value().test(text.value()));
}

Value fn_regexextract(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    std::int64_t mode = 0;
    // The mode is read before the pattern, so its error wins over the pattern's. A number that is
    // no known mode is refused only in the switch, after the pattern has compiled.
    if (args.size() >= 3) {
        const ValueOr<std::int64_t> m = integer_arg(args, 2);
        if (!m.ok()) return finish_result(m.error());
        mode = m.value();
    }
    const ValueOr<std::string> pattern = text_arg(args, 1);
    if (!pattern.ok()) return finish_result(pattern.error());
    const ValueOr<int> flag = zero_one_arg(args, 3);
    if (!flag.ok()) return finish_result(flag.error());
    const ValueOr<Pattern> compiled = regex::compile_regex(pattern.value(), flag.value() == 1);
    if (!compiled.ok()) return finish_result(compiled.error());
    const Pattern& re = compiled.value();
    const std::string& s = text.value();
    switch (mode) {
        case 0: {
            const Pattern::Match m = re.find(s);
            if (m.empty()) return finish_result(CellError::NA);
            return finish_result(text_value(span_text(s, m[0])));
        }
        case 1: {
            const auto found = re.find_all(s, kMaxExtracted, scan_charge(context));
            if (!found.ok()) return finish_result(found.error());
            const auto& all = found.value();
            if (all.empty()) return finish_result(CellError::NA);
            std::vector<Value> values;
            values.reserve(all.size());
            for (const auto& m : all) values.push_back(text_value(span_text(s, m[0])));
            // Taken before the move: arguments are evaluated in no fixed order, so values.size()
            // inside the call could see an emptied vector.
            const std::size_t count = values.size();
            return array_result(count, 1, std::move(values));
        }
        case 2: {
            const Pattern::Match m = re.find(s);
            if (m.empty()) return finish_result(CellError::NA);
            // With no groups the loop below would collect nothing, so the whole match stands in.
            if (re.group_count() == 0) return finish_result(text_value(span_text(s, m[0])));
            std::vector<Value> values;
            // An absent group keeps its place as empty text: `(a)|(b)` on "b" gives "" and "b".
            for (std::size_t g = 1; g < m.size(); ++g) values.push_back(text_value(span_text(s, m[g])));
            const std::size_t count = values.size();
            return array_result(1, count, std::move(values));
        }
        default: return finish_result(CellError::Value);
    }
}

Value fn_regexreplace(FunctionArgs args, FunctionContext& context) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::string> replacement = text_arg(args, 2);
    if (!replacement.ok()) return finish_result(replacement.error());
    std::int64_t occurrence = 0;
    if (args.size() >= 4) {
        const ValueOr<std::int64_t> o = integer_arg(args, 3);
        if (!o.ok()) return finish_result(o.error());
        occurrence = o.value();
    }
    const ValueOr<std::string> pattern = text_arg(args, 1);
    if (!pattern.ok()) return finish_result(pattern.error());
    const ValueOr<int> flag = zero_one_arg(args, 4);
    if (!flag.ok()) return finish_result(flag.error());
    const std::string templ = brace_numbered_groups(replacement.value());
    const ValueOr<Pattern> compiled = regex::compile_regex(pattern.value(), flag.value() == 1);
    if (!compiled.ok()) return finish_result(compiled.error());
    const Pattern& re = compiled.value();
    const std::string& s = text.value();
    // Every match is collected, even when one occurrence is wanted, because a negative occurrence
    // counts back from the total.
    const auto found = re.find_all(s, std::numeric_limits<std::size_t>::max(), scan_charge(context));
    if (!found.ok()) return finish_result(found.error());
    const auto& all = found.value();
    std::string out;
    if (occurrence == 0) {
        std::size_t last = 0;
        for (const auto& m : all) {
            // Copies the stretch between the previous match and this one; `last` is the end of the
            // text already dealt with.
            out.append(s, last, m[0].begin - last);
            out += re.expand(templ, s, m);
            last = m[0].end;
            // Tested after each match, so that a long replacement repeated over many matches stops
            // growing early instead of being built in full first.
            if (out.size() > 131'068) return finish_result(CellError::Value);
        }
        out.append(s, last);
        return finish_result(text_value(std::move(out)));
    }
    const auto count = static_cast<std::int64_t>(all.size());
    // Positive occurrences count from 1 and negative ones from the end. With 3 matches, 2 gives
    // index 1, -1 gives index 2, and -4 gives -1, which is out of range.
    const std::int64_t index = occurrence > 0 ? occurrence - 1 : count + occurrence;
    // An occurrence that does not exist, or a text without matches, leaves the text unchanged
    // rather than giving an error.
    if (index < 0 || index >= count) return finish_result(text_value(s));
    const auto& m = all[static_cast<std::size_t>(index)];
    out = s.substr(0, m[0].begin) + re.expand(templ, s, m) + s.substr(m[0].end);
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
