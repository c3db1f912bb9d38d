// FIND and SEARCH (and their B forms): the position of one text in another.
#include <cmath>

#include "components/functions/criteria/wildcard.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"

namespace kg::sheet {

namespace {

using namespace text_support;

// FIND and SEARCH differ only in how the needle is matched; argument errors, the range of the
// start and the empty needle are handled alike for both.
Value text_find(FunctionArgs args, bool wildcards) {
    const ValueOr<std::string> needle = text_arg(args, 0);
    if (!needle.ok()) return finish_result(needle.error());
    const ValueOr<std::string> haystack = text_arg(args, 1);
    if (!haystack.ok()) return finish_result(haystack.error());
    const ValueOr<double> start_arg = number_arg_or(args, 2, 1);
    if (!start_arg.ok()) return finish_result(start_arg.error());
    const std::u32string within = to_chars(haystack.value());
    // An empty text still allows start 1, so an empty needle can be found in it.
    const double limit = within.empty() ? 1.0 : static_cast<double>(within.size());
    const double start = start_arg.value();
    // The start is compared before it is truncated: in a text of three characters 2.5 counts as 2,
    // but 3.5 is already past the limit. NaN fails the first test.
    if (!(start >= 1) || start > limit) return finish_result(CellError::Value);
    const std::size_t from = static_cast<std::size_t>(std::trunc(start)) - 1;
    // An empty needle matches right at the start position, but only after that position has passed
    // the range check.
    if (needle.value().empty()) return Value::number(std::trunc(start));
    if (wildcards) {
        const WildcardFind found = wildcard_search(needle.value(), haystack.value(), from);
        if (!found.found) return finish_result(CellError::Value);
        return Value::number(static_cast<double>(found.position + 1));
    }
    const std::size_t at = within.find(to_chars(needle.value()), from);
    if (at == std::u32string::npos) return finish_result(CellError::Value);
    return Value::number(static_cast<double>(at + 1));
}

}  // namespace

Value fn_find(FunctionArgs args, FunctionContext&) { return text_find(args, false); }

Value fn_search(FunctionArgs args, FunctionContext&) { return text_find(args, true); }

}  // namespace kg::sheet
