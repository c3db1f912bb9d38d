// SUBSTITUTE and REPT.
#include <cmath>
#include <string>

#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using text_support::kMaxTextBytes;

Value fn_substitute(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::string> old_text = text_arg(args, 1);
    if (!old_text.ok()) return finish_result(old_text.error());
    const ValueOr<std::string> new_text = text_arg(args, 2);
    if (!new_text.ok()) return finish_result(new_text.error());
    const std::string& s = text.value();
    const std::string& from = old_text.value();
    const std::string& to = new_text.value();
    // An empty search text must leave here: it would match at every position with length zero, and
    // the loops below would never move forward.
    if (from.empty()) return finish_result(text_value(s));

    // Byte-exact search on the UTF-8 text: a whole UTF-8 sequence can only
    // match at a character boundary. Occurrences never overlap.
    if (args.size() >= 4 && arg_given(args, 3)) {
        const ValueOr<double> instance = number_arg(args, 3);
        if (!instance.ok()) return finish_result(instance.error());
        // NaN and values below 1 are refused; 1.9 is then truncated to the first occurrence.
        if (!(instance.value() >= 1)) return finish_result(CellError::Value);
        const double wanted = std::trunc(instance.value());
        double seen = 0;
        // The search resumes behind the match, so "aaa" holds one occurrence of "aa", not two.
        for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + from.size())) {
            if (++seen == wanted) {
                std::string out = s.substr(0, pos) + to + s.substr(pos + from.size());
                return finish_result(text_value(std::move(out)));
            }
        }
        // With fewer occurrences than the wanted one, the text comes back unchanged.
        return finish_result(text_value(s));
    }

    // Only a longer replacement can make the text grow, so only then is the final size worked out
    // before anything is built. "a-b-c" with "-" replaced by "--" gives 5 + 2 * 1 = 7 bytes. The
    // sum is done in doubles so that the product cannot wrap.
    if (to.size() > from.size()) {
        std::size_t occurrences = 0;
        for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + from.size()))
            ++occurrences;
        const double predicted = static_cast<double>(s.size()) +
                                 static_cast<double>(occurrences) * static_cast<double>(to.size() - from.size());
        if (predicted >= static_cast<double>(kMaxTextBytes + 1)) return finish_result(CellError::Value);
    }
    // A one-byte text is an ASCII character, whose byte never occurs inside a longer UTF-8
    // sequence, so the bytes can be swapped in place.
    if (from.size() == 1 && to.size() == 1) {
        std::string out = s;
        for (char& c : out)
            if (c == from[0]) c = to[0];
        return finish_result(text_value(std::move(out)));
    }
    std::string out;
    std::size_t last = 0;
    // last is both the point up to which s has been copied and the point where the next search
    // starts.
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, last)) {
        out.append(s, last, pos - last);
        out += to;
        last = pos + from.size();
    }
    out.append(s, last);
    return finish_result(text_value(std::move(out)));
}

Value fn_rept(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<double> times = number_arg(args, 1);
    if (!times.ok()) return finish_result(times.error());
    // Tested before truncation, so -0.5 gives #VALUE! instead of counting as zero repeats. NaN is
    // refused as well.
    if (!(times.value() >= 0)) return finish_result(CellError::Value);
    const double n = std::trunc(times.value());
    const double chars = static_cast<double>(count_scalars(text.value()));
    // The limit counts characters, not bytes: three characters repeated 10,922 times make 32,766
    // and pass, while 10,923 times make 32,769 and fail.
    if (chars * n > 32'767) return finish_result(CellError::Value);
    // Doubling what is built: a 32,767-character result in 15 copies, not
    // one append per repeat.
    const std::string& piece = text.value();
    // An empty text passes the limit with any repeat count, so its size is set to 0 without
    // converting a count that may be too large for size_t.
    const std::size_t want = piece.empty() ? 0 : static_cast<std::size_t>(n) * piece.size();
    std::string out;
    out.reserve(want);
    // Zero repeats must leave out empty. Otherwise "ab" repeated 5 times grows through 2, 4 and 8
    // to 10 bytes; the last step is cut to what is missing, which is always whole copies.
    if (want != 0) out = piece;
    while (out.size() < want) out.append(out, 0, std::min(out.size(), want - out.size()));
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
