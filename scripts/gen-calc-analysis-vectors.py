#!/usr/bin/python3
"""Reference grids of the analysis tool pack (data.analysisToolPak), computed
once by LibreOffice Calc (headless, through its Python bridge) and written to
components/engine/cmd/analysis/tests/data/calc_analysis_reference.tsv, which
the tests read.

Calc's statistics tools are dialogs, so each report cell is worked out with
Calc's worksheet functions (LINEST, TREND, DEVSQ, VAR, CORREL, COVARIANCE.P,
FREQUENCY, KURT, SKEW, CONFIDENCE.T, RANK.EQ, PERCENTRANK.INC, T.TEST,
F.DIST.RT, T.INV.2T, ...) on the same input, laid out at A1 of a sheet of its
own. Run by hand with the Debian python (python3-uno, libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-analysis-vectors.py

Lines of the table:
    case <TAB> name <TAB> input rows (JSON, from A1; null = blank) <TAB> command arguments (JSON)
    cell <TAB> name <TAB> report row <TAB> report column <TAB> n:<number> | e:<error literal>
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import calc_bridge  # noqa: E402
from xlsx_fixture import col_name as col  # noqa: E402

OUT = os.path.join(HERE, "..", "components", "engine", "cmd", "analysis", "tests", "data",
                   "calc_analysis_reference.tsv")

Y = [12.1, 14.3, 13.9, 17.2, 19.8, 18.4, 22.5, 24.1, 23.0, 27.6, 29.9, 31.2]
X1 = [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0]
X2 = [3.2, 2.8, 4.1, 3.9, 5.5, 4.2, 6.1, 5.8, 7.3, 6.4, 8.8, 7.7]
X3 = [0.5, 1.7, 0.9, 2.4, 1.1, 3.0, 2.2, 0.7, 2.9, 1.6, 2.5, 3.3]
A = [24.5, 27.1, 22.8, 30.4, 26.6, 25.9, 29.3, 23.7]
B = [21.2, 25.8, 20.1, 27.9, 23.4, 24.0, 26.5, 22.3]
C = [31.0, 28.4, 33.7, 30.2, 29.9, 35.1]
SERIES = [13.0, 15.5, 14.2, 17.8, 16.1, 19.4, 18.0, 21.3, 20.7, 23.9]
RANKED = [7.5, 3.0, 9.25, 3.0, 12.0, 7.5, 1.5, 10.0]
HIST = [2.3, 7.1, 4.4, 9.9, 5.0, 1.2, 6.6, 8.4, 3.3, 5.0, 7.7, 2.9, 6.1]


def rng(c0, r0, c1, r1):
    return "$%s$%d:$%s$%d" % (col(c0), r0 + 1, col(c1), r1 + 1)


def columns(*cols):
    """Rows of a table whose columns are the given lists (None past a list's end)."""
    n = max(len(c) for c in cols)
    return [[c[i] if i < len(c) else None for c in cols] for i in range(n)]


class Case:
    def __init__(self, name, rows, args):
        self.name, self.rows, self.args = name, rows, args
        self.cells = []  # (row, col, formula)

    def put(self, r, c, formula):
        self.cells.append((r, c, formula))


def regression_case(name, xs, args, constant=True):
    rows = columns(Y, *xs)
    n, p = len(Y), len(xs)
    case = Case(name, rows, dict(tool="regression", inputY=rng(0, 0, 0, n - 1), inputX=rng(1, 0, p, n - 1), **args))
    ry, rx = rng(0, 0, 0, n - 1), rng(1, 0, p, n - 1)
    const = "1" if constant else "0"
    L = "LINEST(%s;%s;%s;1)" % (ry, rx, const)

    def li(r, c):
        return "INDEX(%s;%d;%d)" % (L, r, c)
    df = li(4, 2)
    df_total = str(n - 1 if constant else n)
    ssreg, ssres = li(5, 1), li(5, 2)
    case.put(3, 1, "SQRT(%s)" % li(3, 1))
    case.put(4, 1, li(3, 1))
    case.put(5, 1, "1-(%s/%s)/((%s+%s)/%s)" % (ssres, df, ssreg, ssres, df_total))
    case.put(6, 1, li(3, 2))
    case.put(7, 1, str(n))
    case.put(11, 1, str(p))
    case.put(11, 2, ssreg)
    case.put(11, 3, "%s/%d" % (ssreg, p))
    case.put(11, 4, li(4, 1))
    case.put(11, 5, "FDIST(%s;%d;%s)" % (li(4, 1), p, df))
    case.put(12, 1, df)
    case.put(12, 2, ssres)
    case.put(12, 3, "%s/%s" % (ssres, df))
    case.put(13, 1, df_total)
    case.put(13, 2, "%s+%s" % (ssreg, ssres))
    level = args.get("confidence", 95)
    level = level * 100 if level < 1 else level
    for k in range(p + 1):
        if k == 0 and not constant:
            case.put(16, 1, "0")
            continue
        coef, se = li(1, p + 1 - k), li(2, p + 1 - k)
        t = "(%s/%s)" % (coef, se)
        case.put(16 + k, 1, coef)
        case.put(16 + k, 2, se)
        case.put(16 + k, 3, t)
        case.put(16 + k, 4, "TDIST(ABS%s;%s;2)" % (t, df))
        case.put(16 + k, 5, "%s-%s*TINV(0.05;%s)" % (coef, se, df))
        case.put(16 + k, 6, "%s+%s*TINV(0.05;%s)" % (coef, se, df))
        case.put(16 + k, 7, "%s-%s*TINV(%r;%s)" % (coef, se, 1 - level / 100, df))
        case.put(16 + k, 8, "%s+%s*TINV(%r;%s)" % (coef, se, 1 - level / 100, df))
    block = p + 20
    resid = args.get("residuals") or args.get("standardizedResiduals")
    if resid:
        for i in range(n):
            pred = "INDEX(TREND(%s;%s;%s;%s);%d;1)" % (ry, rx, rx, const, i + 1)
            case.put(block + 3 + i, 0, str(i + 1))
            case.put(block + 3 + i, 1, pred)
            case.put(block + 3 + i, 2, "%s-%s" % ("$A$%d" % (i + 1), pred))
            if args.get("standardizedResiduals"):
                case.put(block + 3 + i, 3, "(%s-%s)/SQRT(%s/%d)" % ("$A$%d" % (i + 1), pred, ssres, n - 1))
    if args.get("normalProbability"):
        c0 = 0 if not resid else (5 if args.get("standardizedResiduals") else 4)
        for i in range(n):
            case.put(block + 3 + i, c0, "(%d+0.5)*100/%d" % (i, n))
            case.put(block + 3 + i, c0 + 1, "SMALL(%s;%d)" % (ry, i + 1))
    return case


def anova_case():
    groups = [A, B, C]
    rows = columns(*groups)
    case = Case("anova", rows, dict(tool="anovaSingle", range=rng(0, 0, 2, len(A) - 1), alpha=0.05))
    ranges = [rng(g, 0, g, len(v) - 1) for g, v in enumerate(groups)]
    allr = ";".join(ranges)
    for g, r in enumerate(ranges):
        case.put(4 + g, 1, "COUNT(%s)" % r)
        case.put(4 + g, 2, "SUM(%s)" % r)
        case.put(4 + g, 3, "AVERAGE(%s)" % r)
        case.put(4 + g, 4, "VAR(%s)" % r)
    k = len(groups)
    ssb = "+".join("COUNT(%s)*(AVERAGE(%s)-AVERAGE(%s))^2" % (r, r, allr) for r in ranges)
    ssw = "+".join("DEVSQ(%s)" % r for r in ranges)
    dfb, dfw = "%d" % (k - 1), "(COUNT(%s)-%d)" % (allr, k)
    f = "((%s)/%s)/((%s)/%s)" % (ssb, dfb, ssw, dfw)
    t = k + 6
    case.put(t + 2, 1, ssb)
    case.put(t + 2, 2, dfb)
    case.put(t + 2, 3, "(%s)/%s" % (ssb, dfb))
    case.put(t + 2, 4, f)
    case.put(t + 2, 5, "FDIST(%s;%s;%s)" % (f, dfb, dfw))
    case.put(t + 2, 6, "FINV(0.05;%s;%s)" % (dfb, dfw))
    case.put(t + 3, 1, ssw)
    case.put(t + 3, 2, dfw)
    case.put(t + 3, 3, "(%s)/%s" % (ssw, dfw))
    case.put(t + 5, 1, "DEVSQ(%s)" % allr)
    case.put(t + 5, 2, "COUNT(%s)-1" % allr)
    return case


def two_sample_rows(a, b):
    return columns(a, b), rng(0, 0, 0, len(a) - 1), rng(1, 0, 1, len(b) - 1)


def f_test_case(name, a, b):
    rows, ra, rb = two_sample_rows(a, b)
    case = Case(name, rows, dict(tool="fTest", range1=ra, range2=rb, alpha=0.05))
    for c, r in ((1, ra), (2, rb)):
        case.put(3, c, "AVERAGE(%s)" % r)
        case.put(4, c, "VAR(%s)" % r)
        case.put(5, c, "COUNT(%s)" % r)
        case.put(6, c, "COUNT(%s)-1" % r)
    f = "(VAR(%s)/VAR(%s))" % (ra, rb)
    d1, d2 = "(COUNT(%s)-1)" % ra, "(COUNT(%s)-1)" % rb
    case.put(7, 1, f)
    # The one-tailed probability is half of F.TEST's two-tailed one.
    case.put(8, 1, "FTEST(%s;%s)/2" % (ra, rb))
    var = lambda x: sum((v - sum(x) / len(x)) ** 2 for v in x) / (len(x) - 1)  # noqa: E731
    if var(a) < var(b):
        case.put(9, 1, "F.INV(0.05;%s;%s)" % (d1, d2))
    else:
        case.put(9, 1, "FINV(0.05;%s;%s)" % (d1, d2))
    return case


def t_test_case(name, tool, a, b, d0):
    rows, ra, rb = two_sample_rows(a, b)
    case = Case(name, rows, dict(tool=tool, range1=ra, range2=rb, alpha=0.05, hypothesizedDifference=d0))
    for c, r in ((1, ra), (2, rb)):
        case.put(3, c, "AVERAGE(%s)" % r)
        case.put(4, c, "VAR(%s)" % r)
        case.put(5, c, "COUNT(%s)" % r)
    n1, n2 = "COUNT(%s)" % ra, "COUNT(%s)" % rb
    v1, v2 = "VAR(%s)" % ra, "VAR(%s)" % rb
    m1, m2 = "AVERAGE(%s)" % ra, "AVERAGE(%s)" % rb
    h = 7
    if tool == "tTestPaired":
        case.put(6, 1, "CORREL(%s;%s)" % (ra, rb))
        d = "(%s-%s)" % (ra, rb)
        # array expressions over the differences
        t = "((SUMPRODUCT(%s)/%s-%r)/(SQRT(SUMPRODUCT((%s-SUMPRODUCT(%s)/%s)^2)/(%s-1))/SQRT(%s)))" % (
            d, n1, d0, d, d, n1, n1, n1)
        df = "(%s-1)" % n1
        ttest = "TTEST(%s;%s;2;1)" % (ra, rb)
    elif tool == "tTestEqual":
        pooled = "(((%s-1)*%s+(%s-1)*%s)/(%s+%s-2))" % (n2, v2, n1, v1, n1, n2)
        case.put(6, 1, pooled)
        df = "(%s+%s-2)" % (n1, n2)
        t = "((%s-%s-%r)/SQRT((1/%s+1/%s)*%s))" % (m1, m2, d0, n2, n1, pooled)
        ttest = "TTEST(%s;%s;2;2)" % (ra, rb)
    else:
        h = 6
        q1, q2 = "(%s/%s)" % (v1, n1), "(%s/%s)" % (v2, n2)
        df = "ROUND((%s+%s)^2/(%s^2/(%s-1)+%s^2/(%s-1));0)" % (q1, q2, q2, n2, q1, n1)
        t = "((%s-%s-%r)/SQRT(%s+%s))" % (m1, m2, d0, q1, q2)
        ttest = None
    case.put(h, 1, repr(float(d0)))
    case.put(h + 1, 1, df)
    case.put(h + 2, 1, t)
    case.put(h + 3, 1, "TDIST(ABS(%s);%s;1)" % (t, df))
    case.put(h + 4, 1, "T.INV(0.95;%s)" % df)
    # With no hypothesized difference, T.TEST gives the two-tailed probability itself.
    case.put(h + 5, 1, ttest if (ttest and d0 == 0) else "TDIST(ABS(%s);%s;2)" % (t, df))
    case.put(h + 6, 1, "TINV(0.05;%s)" % df)
    return case


def descriptive_case():
    mode_col = [4.0, 2.5, 6.0, 2.5, 9.0, 7.5, 2.5, 4.0, 11.0]
    groups = [A, mode_col]
    rows = columns(*groups)
    case = Case("descriptive", rows, dict(tool="descriptive", range=rng(0, 0, 1, len(mode_col) - 1),
                                          confidence=95, kthLargest=2, kthSmallest=3))
    for j, g in enumerate(groups):
        r = rng(j, 0, j, len(g) - 1)
        c = 2 * j + 1
        formulas = ["AVERAGE(%s)", "STDEV(%s)/SQRT(COUNT(%s))", "MEDIAN(%s)", "MODE(%s)", "STDEV(%s)", "VAR(%s)",
                    "KURT(%s)", "SKEW(%s)", "MAX(%s)-MIN(%s)", "MIN(%s)", "MAX(%s)", "SUM(%s)", "COUNT(%s)"]
        for i, f in enumerate(formulas):
            if f == "MODE(%s)" and j == 0:
                continue  # no repeated value: #N/A, checked by the tests
            case.put(2 + i, c, f.replace("%s", r))
        case.put(15, c, "LARGE(%s;2)" % r)
        case.put(16, c, "SMALL(%s;3)" % r)
        case.put(17, c, "CONFIDENCE.T(0.05;STDEV(%s);COUNT(%s))" % (r, r))
    return case


def histogram_case(name, bins, cumulative, pareto):
    n = len(HIST)
    rows = columns(HIST, bins) if bins else columns(HIST)
    args = dict(tool="histogram", range=rng(0, 0, 0, n - 1), cumulative=cumulative, pareto=pareto)
    data = rng(0, 0, 0, n - 1)
    if bins:
        args["bins"] = rng(1, 0, 1, len(bins) - 1)
        sorted_bins = sorted(bins)
        bin_exprs = [repr(b) for b in sorted_bins]
    else:
        k = max(1, min(1000, int(n ** 0.5)))
        bin_exprs = ["MIN(%s)+%d*(MAX(%s)-MIN(%s))/%d" % (data, i, data, data, k) for i in range(k)]
        bin_exprs.append("MAX(%s)" % data)
    case = Case(name, rows, args)
    case.bin_exprs = bin_exprs
    case.data = data
    return case


def correlation_case(tool):
    groups = [A, B, X1[:8]]
    rows = columns(*groups)
    case = Case(tool, rows, dict(tool=tool, range=rng(0, 0, 2, 7)))
    ranges = [rng(g, 0, g, 7) for g in range(3)]
    for i in range(3):
        for j in range(i + 1):
            if tool == "correlation":
                f = "1" if i == j else "CORREL(%s;%s)" % (ranges[i], ranges[j])
            else:
                f = "COVARIANCE.P(%s;%s)" % (ranges[i], ranges[j])
            case.put(i + 1, j + 1, f)
    return case


def smoothing_case(tool, param):
    n = len(SERIES)
    rows = columns(SERIES)
    args = dict(tool=tool, range=rng(0, 0, 0, n - 1), standardErrors=True)
    case = Case(tool, rows, args)
    # Forecasts go to helper column C of the case's own sheet, then the
    # standard errors read them.
    helper = []
    if tool == "movingAverage":
        args["interval"] = param
        m = param
        for i in range(n):
            helper.append("AVERAGE(%s)" % rng(0, i - m + 1, 0, i) if i + 1 >= m else None)
        window = m
    else:
        args["damping"] = param
        for i in range(n):
            helper.append(None if i == 0 else ("$A$1" if i == 1 else "%r*$C$%d+%r*$A$%d" % (param, i, 1 - param, i)))
        window = 3
    case.helper = helper
    for i in range(n):
        if helper[i] is not None:
            case.put(i, 0, "$C$%d" % (i + 1))
        start = i - window + 1
        if start >= 0 and all(helper[k] is not None for k in range(start, i + 1)):
            case.put(i, 1, "SQRT(SUMXMY2(%s;%s)/%d)" % (rng(0, start, 0, i), rng(2, start, 2, i), window))
    return case


def rank_case():
    n = len(RANKED)
    case = Case("rankPercentile", columns(RANKED), dict(tool="rankPercentile", range=rng(0, 0, 0, n - 1)))
    r = rng(0, 0, 0, n - 1)
    order = sorted(range(n), key=lambda i: (-RANKED[i], i))
    for row, i in enumerate(order, start=1):
        case.put(row, 0, str(i + 1))
        case.put(row, 1, "$A$%d" % (i + 1))
        case.put(row, 2, "RANK.EQ($A$%d;%s;0)" % (i + 1, r))
        # The percent is cut to three decimals (the spreadsheet's PERCENTRANK
        # truncates); Calc's significance argument rounds, so cut it here.
        case.put(row, 3, "TRUNC(PERCENTRANK.INC(%s;$A$%d;10);3)" % (r, i + 1))
    return case


def all_cases():
    cases = [
        regression_case("regression_one_x", [X1], {}),
        regression_case("regression_three_x", [X1, X2, X3],
                        dict(confidence=90, standardizedResiduals=True, normalProbability=True)),
        regression_case("regression_no_constant", [X1, X2], dict(constantZero=True, residuals=True), constant=False),
        anova_case(),
        f_test_case("f_test_upper", A, B[:6]),
        f_test_case("f_test_lower", C, A),
        t_test_case("t_paired", "tTestPaired", A, B, 0),
        t_test_case("t_paired_difference", "tTestPaired", A, B, 1.5),
        t_test_case("t_equal", "tTestEqual", A, C, 0),
        t_test_case("t_equal_difference", "tTestEqual", A, C, -2),
        t_test_case("t_unequal", "tTestUnequal", A, C, 0),
        descriptive_case(),
        histogram_case("histogram_bins", [6.0, 2.0, 4.0, 8.0], True, True),
        histogram_case("histogram_even", None, False, False),
        correlation_case("correlation"),
        correlation_case("covariance"),
        smoothing_case("movingAverage", 3),
        smoothing_case("exponentialSmoothing", 0.3),
        rank_case(),
    ]
    return cases


def put_value(cell, v):
    if v is None:
        return
    if isinstance(v, str):
        cell.setString(v)
    else:
        cell.setValue(v)


def main():
    office, ctx = calc_bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (calc_bridge.prop("Hidden", True),))
        cases = all_cases()
        placed = []
        for index, case in enumerate(cases):
            name = "c%d" % index
            doc.Sheets.insertNewByName(name, index + 1)
            sheet = doc.Sheets.getByName(name)
            for r, row in enumerate(case.rows):
                for c, v in enumerate(row):
                    put_value(sheet.getCellByPosition(c, r), v)
            for i, f in enumerate(getattr(case, "helper", [])):
                if f is not None:
                    sheet.getCellByPosition(2, i).setFormula("=" + f)
            if hasattr(case, "bin_exprs"):
                # FREQUENCY over the bins written in column D; its last row is "More".
                nb = len(case.bin_exprs)
                for i, f in enumerate(case.bin_exprs):
                    sheet.getCellByPosition(3, i).setFormula("=" + f)
                bins = rng(3, 0, 3, nb - 1)
                for i in range(nb + 1):
                    sheet.getCellByPosition(4, i).setFormula("=INDEX(FREQUENCY(%s;%s);%d)" % (case.data, bins, i + 1))
            formula_cells = []
            for k, (r, c, f) in enumerate(case.cells):
                cell = sheet.getCellByPosition(30, k)
                cell.setFormula("=" + f)
                formula_cells.append((r, c, cell))
            placed.append((case, sheet, formula_cells))
        doc.calculateAll()
        lines = ["# written by scripts/gen-calc-analysis-vectors.py from LibreOffice Calc; see its docstring"]
        for case, sheet, formula_cells in placed:
            lines.append("\t".join(["case", case.name, json.dumps(case.rows), json.dumps(case.args, sort_keys=True)]))
            cells = []
            for r, c, cell in formula_cells:
                cells.append((r, c, cell_token(cell)))
            if hasattr(case, "bin_exprs"):
                cells += histogram_cells(case, sheet)
            for r, c, token in cells:
                lines.append("\t".join(["cell", case.name, str(r), str(c), token]))
        doc.close(True)
    finally:
        calc_bridge.end_office(office)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", OUT, len(lines), "lines")


def cell_token(cell):
    if cell.getError() != 0:
        return "e:" + cell.getString()
    return "n:" + repr(cell.getValue())


def histogram_cells(case, sheet):
    """The frequency table from Calc's bins and counts, with the cumulative
    percentages and the Pareto copy made from them as the tool lays them out."""
    nb = len(case.bin_exprs)
    bins = [sheet.getCellByPosition(3, i).getValue() for i in range(nb)]
    counts = [sheet.getCellByPosition(4, i).getValue() for i in range(nb + 1)]
    n = len(HIST)
    cumulative, pareto = case.args["cumulative"], case.args["pareto"]
    out = []

    def table(col0, order):
        running = 0
        for row, b in enumerate(order, start=1):
            if b < nb:
                out.append((row, col0, "n:" + repr(bins[b])))
            out.append((row, col0 + 1, "n:" + repr(counts[b])))
            running += counts[b]
            if cumulative:
                out.append((row, col0 + 2, "n:" + repr(running / n)))
    order = list(range(nb + 1))
    table(0, order)
    if pareto:
        table(3 if cumulative else 2, sorted(order, key=lambda b: -counts[b]))
    return out


if __name__ == "__main__":
    main()
