// EUROCONVERT: the fixed conversion rates between the euro and the former
// euro member currencies, with optional triangulation precision.
#include <cmath>
#include <string>

#include "components/functions/financial/financial_args.h"
#include "components/functions/financial/financial_functions.h"
#include "components/core/rounding.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

struct EuroCurrency {
    std::string_view code;
    double per_euro;
    // Decimal places of a result in this currency; applied only when it is the target and full
    // precision is off.
    int decimals;
};

constexpr EuroCurrency kCurrencies[] = {
    {"BEF", 40.3399, 0}, {"LUF", 40.3399, 0},  {"DEM", 1.95583, 2}, {"ESP", 166.386, 0}, {"FRF", 6.55957, 2},
    {"IEP", 0.787564, 2}, {"ITL", 1936.27, 0}, {"NLG", 2.20371, 2}, {"ATS", 13.7603, 2}, {"PTE", 200.482, 0},
    {"FIM", 5.94573, 2}, {"GRD", 340.75, 0},   {"SIT", 239.64, 2},  {"EUR", 1, 2},
};

// The pointer leads into the static table, so it stays valid after the call, and two reads of the
// same code give equal pointers. An unlisted code is #VALUE!.
ValueOr<const EuroCurrency*> read_currency(FunctionArgs args, std::size_t i) {
    const ValueOr<std::string> text = text_arg(args, i);
    if (!text.ok()) return text.error();
    const std::string_view code = trim_unicode_space(text.value());
    for (const EuroCurrency& currency : kCurrencies)
        if (ascii_iequals(code, currency.code)) return &currency;
    return CellError::Value;
}

}  // namespace

Value fn_euroconvert(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    const auto source = read_currency(args, 1);
    if (!source.ok()) return finish_result(source.error());
    const auto target = read_currency(args, 2);
    if (!target.ok()) return finish_result(target.error());
    const ValueOr<bool> full_precision = bool_arg_or(args, 3, false);
    if (!full_precision.ok()) return finish_result(full_precision.error());
    int triangulation = 0;  // 0: not given
    if (arg_given(args, 4)) {
        const ValueOr<double> digits = number_arg(args, 4);
        if (!digits.ok()) return finish_result(digits.error());
        const double d = std::trunc(digits.value());
        if (!(d >= 3)) return finish_result(CellError::Value);
        // The cap comes before the cast, so a huge argument cannot overflow int.
        triangulation = static_cast<int>(std::fmin(d, 17.0));
    }
    // The same currency returns the number unrounded. BEF and LUF share a rate but are separate
    // entries, so converting between them still rounds.
    if (source.value() == target.value()) return finish_result(Value::number(number.value()));
    double euros = number.value() / source.value()->per_euro;
    // Only the intermediate euro amount is rounded here, and an amount that starts in euros is
    // left as it is. For 1 FRF to DEM with precision 3, 0.152449 becomes 0.152, and times 1.95583
    // gives 0.29728616, or 0.30 when full precision is off.
    if (triangulation > 0 && source.value()->code != "EUR") euros = round_significant(euros, triangulation);
    double result = euros * target.value()->per_euro;
    if (!full_precision.value()) result = round_decimal(result, target.value()->decimals);
    return financial_result(result);
}

}  // namespace kg::sheet
