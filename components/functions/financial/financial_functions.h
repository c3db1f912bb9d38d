// Implementations of the financial functions; the registry rows are in
// financial_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// Time value of money.
Value fn_pmt(FunctionArgs args, FunctionContext& context);
Value fn_ipmt(FunctionArgs args, FunctionContext& context);
Value fn_ppmt(FunctionArgs args, FunctionContext& context);
Value fn_pv(FunctionArgs args, FunctionContext& context);
Value fn_fv(FunctionArgs args, FunctionContext& context);
Value fn_nper(FunctionArgs args, FunctionContext& context);
Value fn_rate(FunctionArgs args, FunctionContext& context);
// Here and in fn_cumprinc the payment type is a required sixth argument, while the rows of fn_pmt,
// fn_ipmt, fn_pv and fn_rate leave it optional.
Value fn_cumipmt(FunctionArgs args, FunctionContext& context);
Value fn_cumprinc(FunctionArgs args, FunctionContext& context);
// Rate conversions and price notation.
Value fn_fvschedule(FunctionArgs args, FunctionContext& context);
Value fn_effect(FunctionArgs args, FunctionContext& context);
Value fn_nominal(FunctionArgs args, FunctionContext& context);
Value fn_ispmt(FunctionArgs args, FunctionContext& context);
Value fn_pduration(FunctionArgs args, FunctionContext& context);
Value fn_rri(FunctionArgs args, FunctionContext& context);
Value fn_dollarde(FunctionArgs args, FunctionContext& context);
Value fn_dollarfr(FunctionArgs args, FunctionContext& context);
// Cash flows.
Value fn_npv(FunctionArgs args, FunctionContext& context);
Value fn_xnpv(FunctionArgs args, FunctionContext& context);
// The cash flows come first and the rate guess is optional, the reverse of fn_npv, whose rate
// leads.
Value fn_irr(FunctionArgs args, FunctionContext& context);
Value fn_xirr(FunctionArgs args, FunctionContext& context);
Value fn_mirr(FunctionArgs args, FunctionContext& context);
// Depreciation.
Value fn_sln(FunctionArgs args, FunctionContext& context);
Value fn_syd(FunctionArgs args, FunctionContext& context);
// Period and month are truncated to whole numbers, and month defaults to 12.
Value fn_db(FunctionArgs args, FunctionContext& context);
// Accepts a fractional period and computes it in closed form, so its cost does not grow with the
// period, unlike fn_db.
Value fn_ddb(FunctionArgs args, FunctionContext& context);
// Takes a span instead of a single period. The time and memory it needs grow with end_period, even
// when start_period is close to it, because each amount depends on the book value left by the ones
// before.
Value fn_vdb(FunctionArgs args, FunctionContext& context);
Value fn_amorlinc(FunctionArgs args, FunctionContext& context);
Value fn_amordegrc(FunctionArgs args, FunctionContext& context);
// Coupons and accrued interest.
Value fn_accrint(FunctionArgs args, FunctionContext& context);
// Par is optional here but required by fn_accrint.
Value fn_accrintm(FunctionArgs args, FunctionContext& context);
Value fn_coupdaybs(FunctionArgs args, FunctionContext& context);
Value fn_coupdays(FunctionArgs args, FunctionContext& context);
Value fn_coupdaysnc(FunctionArgs args, FunctionContext& context);
Value fn_coupncd(FunctionArgs args, FunctionContext& context);
Value fn_couppcd(FunctionArgs args, FunctionContext& context);
// Accepts a basis like the other coupon functions, although coupon_schedule, which lays out the
// coupon dates and their count, takes none.
Value fn_coupnum(FunctionArgs args, FunctionContext& context);
// Securities and the euro conversion.
Value fn_disc(FunctionArgs args, FunctionContext& context);
Value fn_pricedisc(FunctionArgs args, FunctionContext& context);
Value fn_yielddisc(FunctionArgs args, FunctionContext& context);
Value fn_intrate(FunctionArgs args, FunctionContext& context);
Value fn_received(FunctionArgs args, FunctionContext& context);
Value fn_tbillprice(FunctionArgs args, FunctionContext& context);
Value fn_tbillyield(FunctionArgs args, FunctionContext& context);
// The three Treasury bill functions take exactly three arguments and, unlike the other security
// functions, no basis.
Value fn_tbilleq(FunctionArgs args, FunctionContext& context);
Value fn_pricemat(FunctionArgs args, FunctionContext& context);
Value fn_yieldmat(FunctionArgs args, FunctionContext& context);
Value fn_price(FunctionArgs args, FunctionContext& context);
Value fn_yield(FunctionArgs args, FunctionContext& context);
Value fn_duration(FunctionArgs args, FunctionContext& context);
Value fn_mduration(FunctionArgs args, FunctionContext& context);
// Has the longest argument list here, together with fn_oddfyield: eight required and an optional
// basis. The odd last period pair needs one fewer, having last_interest in place of issue and
// first_coupon.
Value fn_oddfprice(FunctionArgs args, FunctionContext& context);
Value fn_oddfyield(FunctionArgs args, FunctionContext& context);
Value fn_oddlprice(FunctionArgs args, FunctionContext& context);
Value fn_oddlyield(FunctionArgs args, FunctionContext& context);
// Registered as an add-in function, not under the financial category, though its row sits in the
// same table.
Value fn_euroconvert(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
