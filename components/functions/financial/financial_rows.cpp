// Registry rows of the financial table's time value of money, cash-flow and
// depreciation, coupon, accrued-interest and security functions and
// EUROCONVERT (financial table places 1-56, registry places 331-386).
#include "components/functions/financial/financial_functions.h"
#include "components/functions/function_tables.h"

namespace kg::sheet {

namespace {

using enum ArgKind;
using arg_kinds::kScalar;

// Category of rows 331 to 385, that is, of every row here but the last.
constexpr auto kFin = FunctionCategory::Financial;
// Used by EUROCONVERT alone. Since that row shares the table, membership in financial_rows() does
// not imply the Financial category; code that groups functions by category has to read the field
// of each row.
constexpr auto kAddIn = FunctionCategory::AddIn;
// Upper argument count of NPV, the one row here without a fixed maximum. NPV still has a minimum
// of 2, the rate and one value. The other rows state their maximum as a plain number that matches
// their signature text.
constexpr std::size_t kFinancialAny = kUnlimitedArgs;

// For functions whose leading argument is a single number and whose next one holds the data: NPV,
// XNPV and FVSCHEDULE. The list is not one entry per argument, since XNPV takes three and NPV any
// number. In both rows the arguments past the second are of the same sort as the second: dates
// beside values, or more values. Keep that in mind before reusing the list for a function whose
// later arguments differ.
constexpr ArgKind kSWKinds[] = {Scalar, Whole};
// The mirror case, data first and then plain numbers: IRR with its optional guess, and MIRR with
// two rates. MIRR has three arguments against two entries here, its reinvest_rate being a scalar
// just like the finance_rate before it. Swapping this list with the one above would describe the
// cash flows as Scalar and the rate as Whole.
constexpr ArgKind kWSKinds[] = {Whole, Scalar};
// XIRR needs its own list because it has two data arguments before the optional guess. With the
// two-entry list used for IRR, its dates would be marked Scalar. XNPV gets by without a third
// entry because its dates come last, right after the values.
constexpr ArgKind kWWSKinds[] = {Whole, Whole, Scalar};

// Each row pairs a registry place with the name, argument kinds, signature text, description,
// least and greatest argument count, implementation and category. The places run from 331 to 386
// without gaps or repeats, so a new row must not reuse one. The counts have to agree with the
// signature, where brackets mark the optional arguments, and with the positions the implementation
// reads. VDB shows this: 5 to 7 arguments, of which fn_vdb reads five required numbers, then
// factor at index 5 and no_switch at index 6. A change to one of these needs the others changed
// too.
constexpr FunctionRow kFinancialRows[] = {
    {331, {"PMT", kScalar, "PMT(rate, nper, pv, [fv], [type])", "Periodic payment for a loan or annuity with constant payments and rate.", 3, 5, fn_pmt, kFin, 0}},
    {332, {"IPMT", kScalar, "IPMT(rate, per, nper, pv, [fv], [type])", "Interest part of a given period's payment.", 4, 6, fn_ipmt, kFin, 0}},
    {333, {"PPMT", kScalar, "PPMT(rate, per, nper, pv, [fv], [type])", "Principal part of a given period's payment.", 4, 6, fn_ppmt, kFin, 0}},
    {334, {"PV", kScalar, "PV(rate, nper, pmt, [fv], [type])", "Present value of a series of equal future payments.", 3, 5, fn_pv, kFin, 0}},
    {335, {"FV", kScalar, "FV(rate, nper, pmt, [pv], [type])", "Future value of an investment with constant payments and rate.", 3, 5, fn_fv, kFin, 0}},
    {336, {"NPER", kScalar, "NPER(rate, pmt, pv, [fv], [type])", "Number of periods needed to pay off or accumulate an amount.", 3, 5, fn_nper, kFin, 0}},
    {337, {"RATE", kScalar, "RATE(nper, pmt, pv, [fv], [type], [guess])", "Interest rate per period of an annuity, found iteratively.", 3, 6, fn_rate, kFin, 0}},
    {338, {"CUMIPMT", kScalar, "CUMIPMT(rate, nper, pv, start_period, end_period, type)", "Total interest paid between two periods.", 6, 6, fn_cumipmt, kFin, 0}},
    {339, {"CUMPRINC", kScalar, "CUMPRINC(rate, nper, pv, start_period, end_period, type)", "Total principal repaid between two periods.", 6, 6, fn_cumprinc, kFin, 0}},
    {340, {"NPV", kSWKinds, "NPV(rate, value1, [value2], ...)", "Net present value of periodic cash flows at a discount rate.", 2, kFinancialAny, fn_npv, kFin, 0, 0, 1}},
    {341, {"XNPV", kSWKinds, "XNPV(rate, values, dates)", "Net present value of cash flows on specific dates.", 3, 3, fn_xnpv, kFin, 0, 0, 1}},
    {342, {"IRR", kWSKinds, "IRR(values, [guess])", "Internal rate of return of periodic cash flows.", 1, 2, fn_irr, kFin, 0, 0, 1}},
    {343, {"XIRR", kWWSKinds, "XIRR(values, dates, [guess])", "Internal rate of return of cash flows on specific dates.", 2, 3, fn_xirr, kFin, 0, 0, 1}},
    {344, {"MIRR", kWSKinds, "MIRR(values, finance_rate, reinvest_rate)", "Modified internal rate of return using separate borrow and reinvest rates.", 3, 3, fn_mirr, kFin, 0, 0, 1}},
    {345, {"FVSCHEDULE", kSWKinds, "FVSCHEDULE(principal, schedule)", "Future value of a principal after a series of compound rates.", 2, 2, fn_fvschedule, kFin, 0}},
    {346, {"EFFECT", kScalar, "EFFECT(nominal_rate, npery)", "Effective annual rate from a nominal rate and compounding periods.", 2, 2, fn_effect, kFin, 0}},
    {347, {"NOMINAL", kScalar, "NOMINAL(effect_rate, npery)", "Nominal annual rate from an effective rate and compounding periods.", 2, 2, fn_nominal, kFin, 0}},
    {348, {"ISPMT", kScalar, "ISPMT(rate, per, nper, pv)", "Interest paid in a period of a loan with even principal payments.", 4, 4, fn_ispmt, kFin, 0}},
    {349, {"PDURATION", kScalar, "PDURATION(rate, pv, fv)", "Periods needed for an investment to grow to a target value.", 3, 3, fn_pduration, kFin, 0}},
    {350, {"RRI", kScalar, "RRI(nper, pv, fv)", "Equivalent interest rate for the growth of an investment.", 3, 3, fn_rri, kFin, 0}},
    {351, {"DOLLARDE", kScalar, "DOLLARDE(fractional_dollar, fraction)", "Converts a fractional price notation to a decimal number.", 2, 2, fn_dollarde, kFin, 0}},
    {352, {"DOLLARFR", kScalar, "DOLLARFR(decimal_dollar, fraction)", "Converts a decimal price to fractional notation.", 2, 2, fn_dollarfr, kFin, 0}},
    {353, {"SLN", kScalar, "SLN(cost, salvage, life)", "Straight-line depreciation for one period.", 3, 3, fn_sln, kFin, 0}},
    {354, {"SYD", kScalar, "SYD(cost, salvage, life, per)", "Sum-of-years'-digits depreciation for a period.", 4, 4, fn_syd, kFin, 0}},
    {355, {"DB", kScalar, "DB(cost, salvage, life, period, [month])", "Fixed-declining-balance depreciation for a period.", 4, 5, fn_db, kFin, 0}},
    {356, {"DDB", kScalar, "DDB(cost, salvage, life, period, [factor])", "Double-declining-balance (or other factor) depreciation for a period.", 4, 5, fn_ddb, kFin, 0}},
    {357, {"VDB", kScalar, "VDB(cost, salvage, life, start_period, end_period, [factor], [no_switch])", "Declining-balance depreciation over any span of periods, switching to straight line.", 5, 7, fn_vdb, kFin, 0}},
    {358, {"AMORLINC", kScalar, "AMORLINC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "French linear depreciation prorated for the first period.", 6, 7, fn_amorlinc, kFin, 0}},
    {359, {"AMORDEGRC", kScalar, "AMORDEGRC(cost, date_purchased, first_period, salvage, period, rate, [basis])", "French degressive depreciation with a life-based coefficient.", 6, 7, fn_amordegrc, kFin, 0}},
    {360, {"ACCRINT", kScalar, "ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis], [calc_method])", "Accrued interest of a security paying periodic interest.", 6, 8, fn_accrint, kFin, 0}},
    {361, {"ACCRINTM", kScalar, "ACCRINTM(issue, settlement, rate, [par], [basis])", "Accrued interest of a security paying interest at maturity.", 3, 5, fn_accrintm, kFin, 0}},
    {362, {"COUPDAYBS", kScalar, "COUPDAYBS(settlement, maturity, frequency, [basis])", "Days from the start of the coupon period to settlement.", 3, 4, fn_coupdaybs, kFin, 0}},
    {363, {"COUPDAYS", kScalar, "COUPDAYS(settlement, maturity, frequency, [basis])", "Days in the coupon period that contains settlement.", 3, 4, fn_coupdays, kFin, 0}},
    {364, {"COUPDAYSNC", kScalar, "COUPDAYSNC(settlement, maturity, frequency, [basis])", "Days from settlement to the next coupon date.", 3, 4, fn_coupdaysnc, kFin, 0}},
    {365, {"COUPNCD", kScalar, "COUPNCD(settlement, maturity, frequency, [basis])", "Next coupon date after settlement.", 3, 4, fn_coupncd, kFin, 0}},
    {366, {"COUPPCD", kScalar, "COUPPCD(settlement, maturity, frequency, [basis])", "Previous coupon date on or before settlement.", 3, 4, fn_couppcd, kFin, 0}},
    {367, {"COUPNUM", kScalar, "COUPNUM(settlement, maturity, frequency, [basis])", "Number of coupons payable between settlement and maturity.", 3, 4, fn_coupnum, kFin, 0}},
    {368, {"DISC", kScalar, "DISC(settlement, maturity, pr, redemption, [basis])", "Discount rate of a security.", 4, 5, fn_disc, kFin, 0}},
    {369, {"PRICEDISC", kScalar, "PRICEDISC(settlement, maturity, discount, redemption, [basis])", "Price per 100 face value of a discounted security.", 4, 5, fn_pricedisc, kFin, 0}},
    {370, {"YIELDDISC", kScalar, "YIELDDISC(settlement, maturity, pr, redemption, [basis])", "Annual yield of a discounted security.", 4, 5, fn_yielddisc, kFin, 0}},
    {371, {"INTRATE", kScalar, "INTRATE(settlement, maturity, investment, redemption, [basis])", "Interest rate of a fully invested security.", 4, 5, fn_intrate, kFin, 0}},
    {372, {"RECEIVED", kScalar, "RECEIVED(settlement, maturity, investment, discount, [basis])", "Amount received at maturity for a fully invested security.", 4, 5, fn_received, kFin, 0}},
    {373, {"TBILLPRICE", kScalar, "TBILLPRICE(settlement, maturity, discount)", "Price per 100 face value of a Treasury bill.", 3, 3, fn_tbillprice, kFin, 0}},
    {374, {"TBILLYIELD", kScalar, "TBILLYIELD(settlement, maturity, pr)", "Yield of a Treasury bill.", 3, 3, fn_tbillyield, kFin, 0}},
    {375, {"TBILLEQ", kScalar, "TBILLEQ(settlement, maturity, discount)", "Bond-equivalent yield of a Treasury bill.", 3, 3, fn_tbilleq, kFin, 0}},
    {376, {"PRICEMAT", kScalar, "PRICEMAT(settlement, maturity, issue, rate, yld, [basis])", "Price per 100 face value of a security paying interest at maturity.", 5, 6, fn_pricemat, kFin, 0}},
    {377, {"YIELDMAT", kScalar, "YIELDMAT(settlement, maturity, issue, rate, pr, [basis])", "Annual yield of a security paying interest at maturity.", 5, 6, fn_yieldmat, kFin, 0}},
    {378, {"PRICE", kScalar, "PRICE(settlement, maturity, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security paying periodic interest.", 6, 7, fn_price, kFin, 0}},
    {379, {"YIELD", kScalar, "YIELD(settlement, maturity, rate, pr, redemption, frequency, [basis])", "Yield of a security paying periodic interest.", 6, 7, fn_yield, kFin, 0}},
    {380, {"DURATION", kScalar, "DURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Macaulay duration of a security with periodic interest.", 5, 6, fn_duration, kFin, 0}},
    {381, {"MDURATION", kScalar, "MDURATION(settlement, maturity, coupon, yld, frequency, [basis])", "Modified duration of a security with periodic interest.", 5, 6, fn_mduration, kFin, 0}},
    {382, {"ODDFPRICE", kScalar, "ODDFPRICE(settlement, maturity, issue, first_coupon, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security with an odd first period.", 8, 9, fn_oddfprice, kFin, 0}},
    {383, {"ODDFYIELD", kScalar, "ODDFYIELD(settlement, maturity, issue, first_coupon, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd first period.", 8, 9, fn_oddfyield, kFin, 0}},
    {384, {"ODDLPRICE", kScalar, "ODDLPRICE(settlement, maturity, last_interest, rate, yld, redemption, frequency, [basis])", "Price per 100 face value of a security with an odd last period.", 7, 8, fn_oddlprice, kFin, 0}},
    {385, {"ODDLYIELD", kScalar, "ODDLYIELD(settlement, maturity, last_interest, rate, pr, redemption, frequency, [basis])", "Yield of a security with an odd last period.", 7, 8, fn_oddlyield, kFin, 0}},
    {386, {"EUROCONVERT", kScalar, "EUROCONVERT(number, source, target, [full_precision], [triangulation_precision])", "Converts between the euro and the former euro member currencies at the fixed rates.", 3, 5, fn_euroconvert, kAddIn, 0}},
};

}  // namespace

// The table has internal linkage, so this function is how other source files reach it. The span
// refers to the array without copying it, and as the array has static storage, the span stays
// valid for the whole run of the program. Its length is deduced from the array, so a row added or
// removed above needs no change here. Because the elements are const, callers can read the rows
// but not alter them. The rows come in the order written, which is ascending by registry place.
std::span<const FunctionRow> financial_rows() { return kFinancialRows; }

}  // namespace kg::sheet
