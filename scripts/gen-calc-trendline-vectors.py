#!/usr/bin/python3
"""Reference trendline fits computed once by LibreOffice Calc (headless,
through its Python bridge) and written to
components/chart/tests/data/calc_trendlines.json, which the chart tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc,
`bash scripts/install-deps.sh reference`):
    /usr/bin/python3 scripts/gen-calc-trendline-vectors.py

Calc's regression functions give the fits: LINEST for linear, logarithmic
(on LN(x)), power (LN(y) on LN(x)) and polynomial (x^{1,...,k}) trendlines,
LOGEST for exponential ones, LINEST without a constant on the shifted values
for a fixed intercept; AVERAGE over each window for moving averages. Each
case keeps its points, the coefficients b0..bd of the polynomial in X (X = ln x
for logarithmic and power fits), R² (on ln y for exponential and power fits)
and the equation and R² texts written from Calc's numbers in the chart's
equation style (4 decimals, trailing zeros dropped, E notation outside
1e-4..1e11).
"""
import json
import math
import os
import sys

import uno  # noqa: F401  (python3-uno)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import calc_bridge  # noqa: E402

OUT = os.path.join(HERE, "..", "components", "chart", "tests", "data", "calc_trendlines.json")

X8 = [1, 2, 3, 4, 5, 6, 7, 8]
Y8 = [2.3, 4.1, 5.9, 8.4, 9.8, 12.5, 13.9, 16.2]
GROWTH = [1.2, 1.9, 3.1, 4.8, 7.9, 12.2, 20.5, 31.8]
DATES = [45292, 45323, 45352, 45383, 45413, 45444, 45474, 45505, 45536, 45566, 45597, 45627]
SALES = [120, 135, 128, 150, 162, 158, 171, 180, 176, 190, 205, 199]
X12 = list(range(1, 13))
WAVE = [3.1, 4.9, 6.2, 6.8, 6.1, 5.5, 5.9, 7.4, 9.8, 12.9, 16.1, 21.0]

# Raw powers of date serials: Calc's coefficients carry only about six
# significant digits here (and so do its printed ones), so the tests compare
# the fitted curve, not the coefficients' texts.
ILL_CONDITIONED = {"polynomial_4_dates"}

# (name, kind, order or period, intercept, xs, ys)
CASES = [
    ("linear", "Linear", 0, None, X8, Y8),
    ("linear_negative_slope", "Linear", 0, None, X8, [10.5, 9.1, 8.3, 6.2, 5.8, 3.9, 3.1, 1.2]),
    ("linear_intercept", "Linear", 0, 1.0, X8, Y8),
    ("linear_dates", "Linear", 0, None, DATES, SALES),
    ("exponential", "Exponential", 0, None, X8, GROWTH),
    ("exponential_intercept", "Exponential", 0, 0.75, X8, GROWTH),
    ("logarithmic", "Logarithmic", 0, None, X8, [1.0, 2.5, 3.2, 3.9, 4.1, 4.6, 4.8, 5.1]),
    ("polynomial_2", "Polynomial", 2, None, X8, [1.5, 3.9, 9.2, 16.1, 24.8, 36.2, 48.9, 64.3]),
    ("polynomial_3", "Polynomial", 3, None, X12, WAVE),
    ("polynomial_6", "Polynomial", 6, None, X12, WAVE),
    ("polynomial_4_dates", "Polynomial", 4, None, DATES, SALES),
    ("polynomial_2_intercept", "Polynomial", 2, 2.0, X8, [1.5, 3.9, 9.2, 16.1, 24.8, 36.2, 48.9, 64.3]),
    ("power", "Power", 0, None, X8, [2.1, 5.9, 10.8, 16.2, 22.9, 29.1, 37.2, 44.8]),
    ("moving_average_3", "MovingAverage", 3, None, X8, Y8),
    ("moving_average_5", "MovingAverage", 5, None, X12, WAVE),
]


def number_text(v):
    """The chart's equation number style."""
    if not math.isfinite(v):
        return "#NUM!"
    if v == 0:
        return "0"
    if 1e-4 <= abs(v) < 1e11:
        s = "%.4f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s == "-0" else s
    s = "%.4E" % v
    mantissa, exponent = s.split("E")
    mantissa = mantissa.rstrip("0").rstrip(".") if "." in mantissa else mantissa
    sign = "-" if exponent[0] == "-" else "+"
    digits = exponent.lstrip("+-").lstrip("0").rjust(2, "0")
    return mantissa + "E" + sign + digits


def sum_text(terms):
    out, first = "y = ", True
    for beta, var in terms:
        t = number_text(abs(beta))
        if t == "0":
            continue
        out += ("-" if beta < 0 else "") if first else (" - " if beta < 0 else " + ")
        if not (t == "1" and var):
            out += t
        out += var
        first = False
    return out + ("0" if first else "")


POWERS = ["", "x", "x\u00b2", "x\u00b3", "x\u2074", "x\u2075", "x\u2076"]


def equation(kind, b):
    if kind == "Exponential":
        return "y = " + number_text(math.exp(b[0])) + "e^(" + number_text(b[1]) + "x)"
    if kind == "Power":
        return "y = " + number_text(math.exp(b[0])) + "x^" + number_text(b[1])
    if kind == "Logarithmic":
        return sum_text([(b[1], "ln(x)"), (b[0], "")])
    return sum_text([(b[p], POWERS[p]) for p in range(len(b) - 1, -1, -1)])


def new_doc(desktop):
    return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (calc_bridge.prop("Hidden", True),))


def array_result(sheet, formula, rows, cols):
    rng = sheet.getCellRangeByPosition(3, 0, 3 + cols - 1, rows - 1)
    rng.setArrayFormula(formula)
    return [[sheet.getCellByPosition(3 + c, r).getValue() for c in range(cols)] for r in range(rows)]


def fit(sheet, kind, order, intercept, n):
    y, x = "B1:B%d" % n, "A1:A%d" % n
    if kind == "MovingAverage":
        return None
    if kind == "Polynomial":
        powers = ";".join(str(p) for p in range(1, order + 1))  # a row of powers in Calc's syntax
        xs = "%s^{%s}" % (x, powers)
        if intercept is None:
            r = array_result(sheet, "LINEST(%s;%s;1;1)" % (y, xs), 5, order + 1)
            b = [r[0][order - p] for p in range(order + 1)]
        else:
            r = array_result(sheet, "LINEST(%s-%r;%s;0;1)" % (y, intercept, xs), 5, order + 1)
            b = [intercept] + [r[0][order - p] for p in range(1, order + 1)]
        return b, r[2][0]
    if kind == "Linear":
        if intercept is None:
            r = array_result(sheet, "LINEST(%s;%s;1;1)" % (y, x), 5, 2)
            return [r[0][1], r[0][0]], r[2][0]
        r = array_result(sheet, "LINEST(%s-%r;%s;0;1)" % (y, intercept, x), 5, 2)
        return [intercept, r[0][0]], r[2][0]
    if kind == "Exponential":
        if intercept is None:
            r = array_result(sheet, "LOGEST(%s;%s;1;1)" % (y, x), 5, 2)
            return [math.log(r[0][1]), math.log(r[0][0])], r[2][0]
        r = array_result(sheet, "LINEST(LN(%s)-LN(%r);%s;0;1)" % (y, intercept, x), 5, 2)
        return [math.log(intercept), r[0][0]], r[2][0]
    if kind == "Logarithmic":
        r = array_result(sheet, "LINEST(%s;LN(%s);1;1)" % (y, x), 5, 2)
        return [r[0][1], r[0][0]], r[2][0]
    if kind == "Power":
        r = array_result(sheet, "LINEST(LN(%s);LN(%s);1;1)" % (y, x), 5, 2)
        return [r[0][1], r[0][0]], r[2][0]
    raise ValueError(kind)


def main():
    proc, ctx = calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    cases = []
    try:
        for name, kind, order, intercept, xs, ys in CASES:
            doc = new_doc(desktop)
            sheet = doc.Sheets.getByIndex(0)
            n = len(xs)
            for i in range(n):
                sheet.getCellByPosition(0, i).setValue(xs[i])
                sheet.getCellByPosition(1, i).setValue(ys[i])
            case = {"name": name, "kind": kind, "x": xs, "y": ys}
            if name in ILL_CONDITIONED:
                case["ill_conditioned"] = True
            if kind == "MovingAverage":
                case["period"] = order
                points = []
                for end in range(order, n + 1):
                    cell = sheet.getCellByPosition(2, end - 1)
                    cell.setFormula("=AVERAGE(B%d:B%d)" % (end - order + 1, end))
                    points.append([xs[end - 1], cell.getValue()])
                case["points"] = points
            else:
                if kind == "Polynomial":
                    case["order"] = order
                if intercept is not None:
                    case["intercept"] = intercept
                b, r2 = fit(sheet, kind, order, intercept, n)
                case["coefficients"] = b
                case["r_squared"] = r2
                case["equation"] = equation(kind, b)
                case["r_squared_text"] = "R\u00b2 = " + number_text(r2)
            doc.close(True)
            cases.append(case)
    finally:
        calc_bridge.end_office(proc)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(json.dumps({"source": "LibreOffice Calc LINEST, LOGEST and AVERAGE via scripts/gen-calc-trendline-vectors.py",
                            "cases": cases}, indent=1, ensure_ascii=False, sort_keys=True))
        f.write("\n")
    print("wrote %d cases to %s" % (len(cases), OUT))


if __name__ == "__main__":
    main()
