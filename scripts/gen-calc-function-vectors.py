#!/usr/bin/python3
"""Reference values of the math, text and date worksheet functions, computed
once by LibreOffice Calc (headless, through its Python bridge) and written to
components/functions/tests/data/calc_math_text_date.tsv, which the tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-function-vectors.py

Each line of the table: function, expected result, note, arguments. Values are
written as n:<number>, s:<text> (\\t, \\n and \\\\ escaped), b:TRUE/FALSE,
e:<error literal>, o: (an argument left empty) and a:<rows>x<cols>:<numbers>
(a numeric array). An expected e:* means Calc gave an error of its own kind
(Err:5xx) that has no Excel literal: any error is accepted. Where this system
deliberately differs from Calc, the expected value is this system's and the
note says "differs" and why (OVERRIDES below).
"""
import os

import uno  # noqa: F401  (python3-uno)
from com.sun.star.beans import PropertyValue

import calc_bridge  # beside this script, on its path

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "components", "functions", "tests",
                   "data", "calc_math_text_date.tsv")


def A(rows, cols, *numbers):
    return ("array", rows, cols, list(numbers))


O = None  # an argument left empty

CASES = [
    # Rounding, integer parts and counting.
    ("ROUND", [2.675, 2]), ("ROUND", [-2.5, 0]), ("ROUND", [1234.5678, -2]), ("ROUND", [1.005, 2]),
    ("ROUND", [0.285, 2]), ("ROUND", [-0.5, 0]), ("ROUND", [123456.789, 1]), ("ROUND", [5.55, 1]),
    ("ROUNDUP", [3.2, 0]), ("ROUNDUP", [-3.2, 0]), ("ROUNDUP", [3.14159, 3]), ("ROUNDUP", [31415.92654, -2]),
    ("ROUNDDOWN", [-3.7, 0]), ("ROUNDDOWN", [3.14159, 3]), ("ROUNDDOWN", [31415.92654, -2]),
    ("TRUNC", [8.9]), ("TRUNC", [-8.9]), ("TRUNC", [3.14159, 2]),
    ("MROUND", [10, 3]), ("MROUND", [-10, -3]), ("MROUND", [1.3, 0.2]), ("MROUND", [5, -2]),
    ("CEILING", [2.5, 1]), ("CEILING", [-2.5, -2]), ("CEILING", [1.5, 0.1]), ("CEILING", [2.5, -2]),
    ("CEILING.MATH", [-2.5]), ("CEILING.MATH", [-2.5, 2, 1]), ("CEILING.MATH", [24.3, 5]), ("CEILING.MATH", [6.7]),
    ("CEILING.PRECISE", [4.3]), ("CEILING.PRECISE", [-4.3, 2]), ("ISO.CEILING", [4.3, -2]),
    ("FLOOR", [3.7, 2]), ("FLOOR", [-2.5, -2]), ("FLOOR", [1.58, 0.1]), ("FLOOR", [2.5, 0]),
    ("FLOOR.MATH", [-2.5]), ("FLOOR.MATH", [-2.5, 2, 1]), ("FLOOR.MATH", [24.3, 5]),
    ("FLOOR.PRECISE", [-3.2, -1]), ("FLOOR.PRECISE", [3.2]),
    ("INT", [8.9]), ("INT", [-8.9]),
    ("MOD", [3, -2]), ("MOD", [-3, 2]), ("MOD", [5.5, 2]), ("MOD", [10, 3]), ("MOD", [5, 0]),
    # Past 2^53 the remainder is exact (the doubles hold whole numbers there).
    ("MOD", [1e20, 7]), ("MOD", [-1e20, 7]), ("MOD", [1e20, -7]), ("MOD", [9007199254740994.0, 3]),
    ("MOD", [1e16, 7]), ("MOD", [6.02214076e23, 7]), ("MOD", [1e308, 0.5]), ("MOD", [1e20, 3e19]),
    ("QUOTIENT", [-10, 3]), ("QUOTIENT", [5, 2]), ("QUOTIENT", [4.5, 3.1]),
    ("ABS", [-4]), ("SIGN", [-0.5]), ("SIGN", [0]), ("SIGN", [3]),
    ("EVEN", [1.5]), ("EVEN", [-1]), ("EVEN", [3]), ("ODD", [1.5]), ("ODD", [-2]), ("ODD", [2]),
    ("FACT", [5]), ("FACT", [3.9]), ("FACT", [0]), ("FACT", [20]), ("FACT", [-1]),
    ("FACTDOUBLE", [7]), ("FACTDOUBLE", [6]), ("FACTDOUBLE", [10]),
    ("COMBIN", [10, 3]), ("COMBIN", [8, 2]), ("COMBIN", [60, 30]), ("COMBIN", [5, 6]),
    ("COMBINA", [4, 3]), ("COMBINA", [10, 3]),
    ("PERMUT", [10, 3]), ("PERMUT", [100, 3]), ("PERMUT", [5, 0]),
    ("PERMUTATIONA", [3, 2]), ("PERMUTATIONA", [2, 10]),
    ("MULTINOMIAL", [2, 3, 4]), ("MULTINOMIAL", [1, 2]),
    ("GCD", [12, 18]), ("GCD", [24, 36, 60]), ("GCD", [12.9, 18]), ("GCD", [7, 0]),
    ("LCM", [4, 6]), ("LCM", [3, 4, 5]), ("LCM", [4, 0, 6]),
    # Powers, logarithms and trigonometry.
    ("SQRT", [16]), ("SQRT", [2]), ("SQRT", [-1]), ("SQRTPI", [1]), ("SQRTPI", [2]),
    ("POWER", [2, 10]), ("POWER", [-2, 3]), ("POWER", [4, 0.5]), ("POWER", [10, -2]), ("POWER", [-8, 1 / 3]),
    ("EXP", [1]), ("EXP", [-2.5]), ("LN", [10]), ("LN", [0.5]), ("LN", [0]),
    ("LOG", [100]), ("LOG", [8, 2]), ("LOG", [81, 3]), ("LOG", [10, 0.5]), ("LOG10", [1000]), ("LOG10", [2]),
    ("PI", []),
    ("SIN", [1]), ("SIN", [-0.5]), ("COS", [1]), ("COS", [3]), ("TAN", [1]), ("TAN", [-2]),
    ("ASIN", [0.5]), ("ASIN", [-1]), ("ACOS", [0.5]), ("ACOS", [-0.3]), ("ATAN", [1]), ("ATAN", [-7]),
    ("ATAN2", [1, 1]), ("ATAN2", [-1, 0]), ("ATAN2", [-3, -4]), ("ATAN2", [2, -1]),
    ("SINH", [1]), ("SINH", [-2.5]), ("COSH", [1]), ("COSH", [-3]), ("TANH", [0.5]), ("TANH", [-2]),
    ("ASINH", [1]), ("ASINH", [-10]), ("ACOSH", [1]), ("ACOSH", [10]), ("ATANH", [0.5]), ("ATANH", [-0.76]),
    ("COT", [1]), ("COT", [-2]), ("COTH", [1]), ("COTH", [-0.5]), ("CSC", [1]), ("CSC", [-2]),
    ("CSCH", [1]), ("CSCH", [-1.5]), ("SEC", [1]), ("SEC", [3]), ("SECH", [1]), ("SECH", [-2]),
    ("ACOT", [1]), ("ACOT", [-2]), ("ACOTH", [2]), ("ACOTH", [-2]), ("ACOTH", [6]),
    ("DEGREES", [1]), ("DEGREES", [3.5]), ("RADIANS", [180]), ("RADIANS", [45]),
    ("SERIESSUM", [2, 1, 2, A(1, 3, 1, 2, 3)]), ("SERIESSUM", [0.5, 0, 2, A(1, 4, 1, -0.5, 0.041666667, -0.001388889)]),
    # Matrices, numeral systems.
    ("MDETERM", [A(2, 2, 1, 2, 3, 4)]), ("MDETERM", [A(3, 3, 2, 0, 1, 1, 3, 2, 1, 1, 2)]),
    ("MDETERM", [A(3, 3, 1, 3, 8, 4, 2, 6, 7, 5, 9)]), ("MDETERM", [A(2, 2, 1, 2, 2, 4)]),
    ("ROMAN", [499]), ("ROMAN", [499, 1]), ("ROMAN", [499, 2]), ("ROMAN", [499, 3]), ("ROMAN", [499, 4]),
    ("ROMAN", [1994]), ("ROMAN", [3999]), ("ROMAN", [0]), ("ROMAN", [4000]), ("ROMAN", [1999, 4]), ("ROMAN", [45, 1]),
    ("ARABIC", ["MCMXCIX"]), ("ARABIC", ["mmxxiv"]), ("ARABIC", ["-XL"]), ("ARABIC", [""]), ("ARABIC", ["IIX"]),
    ("BASE", [255, 16]), ("BASE", [5, 2, 8]), ("BASE", [0, 2]), ("BASE", [123456789, 36]), ("BASE", [-1, 2]),
    ("DECIMAL", ["ff", 16]), ("DECIMAL", ["101", 2]), ("DECIMAL", ["ZZ", 36]), ("DECIMAL", ["2", 2]),
    # Text basics.
    ("LEN", ["hello"]), ("LEN", [""]), ("LEN", ["h\u00e9llo"]), ("LEN", [12.5]),
    ("LEFT", ["abc"]), ("LEFT", ["abc", 2]), ("LEFT", ["abc", 10]), ("LEFT", ["abc", -1]),
    ("RIGHT", ["abc", 2]), ("RIGHT", ["abc"]), ("MID", ["abcdef", 2, 3]), ("MID", ["abcdef", 2.9, 2]),
    ("MID", ["abc", 5, 1]), ("MID", ["abc", 0, 1]),
    ("REPLACE", ["abcdef", 2, 3, "XY"]), ("REPLACE", ["abc", 5, 1, "X"]), ("REPLACE", ["abcdef", 2, 3, ""]),
    ("LOWER", ["Hello WORLD"]), ("UPPER", ["hello world"]), ("UPPER", ["stra\u00dfe"]),
    ("PROPER", ["hello WORLD"]), ("PROPER", ["o'neil"]), ("PROPER", ["2nd place"]),
    ("TRIM", ["  a   b  "]), ("TRIM", ["x"]), ("CLEAN", ["a\nb"]),
    ("SUBSTITUTE", ["aaaa", "aa", "b"]), ("SUBSTITUTE", ["a-b-c", "-", "+", 2]), ("SUBSTITUTE", ["a-b-c", "-", "+", 3]),
    ("SUBSTITUTE", ["a-b-c", "-", "+"]), ("SUBSTITUTE", ["abc", "", "x"]),
    ("REPT", ["ab", 3]), ("REPT", ["ab", 2.7]), ("REPT", ["ab", 0]),
    ("FIND", ["c", "abcabc"]), ("FIND", ["c", "abcabc", 4]), ("FIND", ["", "abc"]), ("FIND", ["B", "abc"]),
    ("SEARCH", ["B", "abc"]), ("SEARCH", ["a?c", "xxabc"]), ("SEARCH", ["~*", "a*b"]), ("SEARCH", ["b*d", "abcde"]),
    ("EXACT", ["a", "A"]), ("EXACT", ["abc", "abc"]),
    ("CONCATENATE", ["a", 1, "b"]), ("CONCAT", ["x", "y", 3]),
    ("TEXTJOIN", ["-", True, "a", "", "b"]), ("TEXTJOIN", ["-", False, "a", "", "b"]),
    ("T", ["text"]), ("T", [1]),
    # Character codes and number texts.
    ("CHAR", [65]), ("CHAR", [65.9]), ("CHAR", [128]), ("CHAR", [150]), ("CHAR", [233]), ("CHAR", [256]),
    ("CODE", ["A"]), ("CODE", ["\u20ac"]), ("CODE", ["\u00e9"]), ("CODE", ["\u2013"]), ("CODE", [""]),
    ("UNICHAR", [65]), ("UNICHAR", [8364]), ("UNICHAR", [128512]), ("UNICODE", ["A"]), ("UNICODE", ["\U0001F600"]),
    ("VALUE", ["123.45"]), ("VALUE", ["$1,200"]), ("VALUE", ["12%"]), ("VALUE", ["abc"]), ("VALUE", ["(100)"]),
    ("VALUE", ["1.5E3"]), ("VALUE", ["2024-01-15"]), ("VALUE", ["10:30"]),
    ("NUMBERVALUE", ["1.234,5", ",", "."]), ("NUMBERVALUE", ["12,5%%", ",", "."]), ("NUMBERVALUE", [" 1 234 "]),
    ("NUMBERVALUE", ["3.5%"]),
    ("FIXED", [1234.567]), ("FIXED", [1234.567, 1, True]), ("FIXED", [1234.567, -2]), ("FIXED", [-1234.567, 0]),
    ("FIXED", [2.675, 2]), ("FIXED", [0.5, 0]), ("FIXED", [1234567.891, 3]),
    ("DOLLAR", [1234.567]), ("DOLLAR", [-1234.567]), ("DOLLAR", [0.5, 0]), ("DOLLAR", [1234.567, -2]),
    ("BAHTTEXT", [0]), ("BAHTTEXT", [21]), ("BAHTTEXT", [0.25]), ("BAHTTEXT", [-1.5]), ("BAHTTEXT", [101]),
    ("BAHTTEXT", [1000001]), ("BAHTTEXT", [1234.56]), ("BAHTTEXT", [11]), ("BAHTTEXT", [25000000]),
    # Dates and times (serials from 1 March 1900 on, where both calendars agree).
    ("DATE", [2024, 1, 15]), ("DATE", [2024, 13, 1]), ("DATE", [2024, 1, 0]), ("DATE", [100, 1, 1]),
    ("DATE", [2024, -1, 31]), ("DATE", [2023, 2, 29]),
    ("TIME", [12, 0, 0]), ("TIME", [25, 0, 0]), ("TIME", [1, -30, 0]), ("TIME", [0, 90, 30]),
    ("YEAR", [45306]), ("MONTH", [45306]), ("DAY", [45306]), ("YEAR", [2958465]), ("DAY", [45351.99]),
    ("HOUR", [0.75]), ("HOUR", [45306.5]), ("MINUTE", [0.7541666]), ("SECOND", [0.5 + 30.4 / 86400]),
    ("HOUR", [0.99999]),
    ("WEEKDAY", [45306]), ("WEEKDAY", [45306, 2]), ("WEEKDAY", [45306, 3]), ("WEEKDAY", [45306, 11]),
    ("WEEKDAY", [45306, 12]), ("WEEKDAY", [45306, 16]), ("WEEKDAY", [45306, 17]), ("WEEKDAY", [45306, 4]),
    ("WEEKNUM", [45306]), ("WEEKNUM", [44199, 1]), ("WEEKNUM", [44199, 2]), ("WEEKNUM", [45657, 1]),
    ("WEEKNUM", [45657, 21]), ("WEEKNUM", [45306, 14]),
    ("ISOWEEKNUM", [44197]), ("ISOWEEKNUM", [45657]), ("ISOWEEKNUM", [45306]),
    ("EDATE", [45322, 1]), ("EDATE", [45016, -1]), ("EDATE", [45306, 12]), ("EOMONTH", [45306, 1]),
    ("EOMONTH", [45306, -1]), ("EOMONTH", [45306, 0]),
    ("DATEDIF", [43861, 43891, "M"]), ("DATEDIF", [43861, 43891, "MD"]), ("DATEDIF", [43861, 43891, "D"]),
    ("DATEDIF", [36526, 45306, "Y"]), ("DATEDIF", [36526, 45306, "ym"]), ("DATEDIF", [43890, 44255, "YD"]),
    ("DATEDIF", [36526, 45306, "YD"]), ("DATEDIF", [45306, 36526, "Y"]),
    ("DATEVALUE", ["2024-01-15"]), ("DATEVALUE", ["1/15/2024"]), ("DATEVALUE", ["15-Jan-2024"]),
    ("TIMEVALUE", ["10:30"]), ("TIMEVALUE", ["6:00 PM"]), ("TIMEVALUE", ["10:30:15"]),
    ("DAYS", [45352, 45323]), ("DAYS", [45323, 45352]),
    ("DAYS360", [45351, 45382]), ("DAYS360", [45351, 45382, True]), ("DAYS360", [45322, 45382]),
    ("DAYS360", [44957, 45016]), ("DAYS360", [45382, 45322]),
    ("NETWORKDAYS", [45292, 45296]), ("NETWORKDAYS", [45296, 45292]), ("NETWORKDAYS", [45292, 45322]),
    ("NETWORKDAYS.INTL", [45292, 45298, 11]), ("NETWORKDAYS.INTL", [45292, 45322, 7]),
    ("NETWORKDAYS.INTL", [45292, 45322, "0000011"]), ("NETWORKDAYS.INTL", [45292, 45322, "1010100"]),
    ("WORKDAY", [45296, 1]), ("WORKDAY", [45299, -1]), ("WORKDAY", [45292, 30]), ("WORKDAY", [45292, -30]),
    ("WORKDAY.INTL", [45296, 1, 11]), ("WORKDAY.INTL", [45292, 20, 7]), ("WORKDAY.INTL", [45292, 10, "0110000"]),
    ("YEARFRAC", [45292, 45474, 1]), ("YEARFRAC", [44957, 45016]), ("YEARFRAC", [45016, 44957]),
    ("YEARFRAC", [44986, 45351, 1]), ("YEARFRAC", [43466, 45474, 1]), ("YEARFRAC", [45292, 45474, 2]),
    ("YEARFRAC", [45292, 45474, 3]), ("YEARFRAC", [44957, 45016, 4]), ("YEARFRAC", [44985, 45351, 0]),
    ("YEARFRAC", [45322, 45382, 0]),
]

HUGE_MOD = "a number or quotient past 2^53 gives the exact remainder of the two numbers (Calc answers 0 once the quotient passes 2^48)"

# Where this system deliberately differs from Calc: key "FUNC|arg|arg" ->
# (this system's expected token, reason).
OVERRIDES = {
    "MOD|n:1e+20|n:7.0": ("n:2.0", HUGE_MOD),
    "MOD|n:-1e+20|n:7.0": ("n:5.0", HUGE_MOD),
    "MOD|n:1e+20|n:-7.0": ("n:-5.0", HUGE_MOD),
    "MOD|n:9007199254740994.0|n:3.0": ("n:1.0", HUGE_MOD),
    "MOD|n:1e+16|n:7.0": ("n:4.0", HUGE_MOD),
    "MOD|n:6.02214076e+23|n:7.0": ("n:%d.0" % (int(6.02214076e23) % 7), HUGE_MOD),
    "MOD|n:1e+308|n:0.5": ("n:0.0", HUGE_MOD),
    "MROUND|n:5.0|n:-2.0": ("e:#NUM!", "a number and a multiple of opposite signs are refused"),
    "CEILING|n:-2.5|n:-2.0": ("n:-4.0", "two negative arguments round away from zero"),
    "FLOOR|n:-2.5|n:-2.0": ("n:-2.0", "two negative arguments round toward zero"),
    "FLOOR|n:2.5|n:0.0": ("e:#DIV/0!", "a significance of 0 divides by zero unless the number is 0"),
    "POWER|n:-8.0|n:0.3333333333333333": ("e:#NUM!", "a negative base with a fractional power has no real result here"),
    "ARABIC|s:-XL": ("n:-40.0", "one leading minus sign negates the value"),
    "ARABIC|s:IIX": ("n:10.0", "numerals are summed without checking their form"),
    "UPPER|s:stra\u00dfe": ("s:STRASSE", "full case mapping: the sharp s becomes SS"),
    "FIND|s:|s:abc": ("n:1.0", "an empty find_text is found at the start position"),
    "CHAR|n:128.0": ("s:\u20ac", "codes 128-159 follow Windows-1252"),
    "CHAR|n:150.0": ("s:\u2013", "codes 128-159 follow Windows-1252"),
    "CHAR|n:233.0": ("s:\u00e9", "codes 160-255 are the Latin-1 characters"),
    "CODE|s:\u20ac": ("n:128.0", "Windows-1252 code, not the first UTF-8 byte"),
    "CODE|s:\u00e9": ("n:233.0", "Windows-1252 code, not the first UTF-8 byte"),
    "CODE|s:\u2013": ("n:150.0", "Windows-1252 code, not the first UTF-8 byte"),
    "CODE|s:": ("e:#VALUE!", "an empty text has no first character"),
    "NUMBERVALUE|s:3.5%": ("n:0.035", "trailing percent signs divide by 100"),
    "DOLLAR|n:-1234.567": ("s:($1,234.57)", "negative amounts are written in parentheses"),
    "BAHTTEXT|n:101.0": ("s:\u0e2b\u0e19\u0e36\u0e48\u0e07\u0e23\u0e49\u0e2d\u0e22\u0e40\u0e2d\u0e47\u0e14"
                         "\u0e1a\u0e32\u0e17\u0e16\u0e49\u0e27\u0e19",
                         "a units 1 after a higher digit of its group is written et"),
    "DATE|n:100.0|n:1.0|n:1.0": ("n:36526.0", "years 0-1899 are added to 1900"),
    "MINUTE|n:0.7541666": ("n:6.0", "the time of day is rounded to the nearest second first"),
    "WEEKNUM|n:45657.0|n:1.0": ("n:53.0", "weeks start on Sunday from the week holding 1 January"),
}


def formula_arg(a):
    if a is None:
        return ""
    if isinstance(a, bool):
        return "TRUE()" if a else "FALSE()"
    if isinstance(a, (int, float)):
        return repr(float(a)) if isinstance(a, float) else str(a)
    if isinstance(a, tuple) and a[0] == "array":
        _, rows, cols, nums = a
        return "{" + "|".join(";".join(repr(float(x)) for x in nums[r * cols:(r + 1) * cols]) for r in range(rows)) + "}"
    return '"' + a.replace('"', '""') + '"'


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def token(a):
    if a is None:
        return "o:"
    if isinstance(a, bool):
        return "b:TRUE" if a else "b:FALSE"
    if isinstance(a, (int, float)):
        return "n:" + repr(float(a))
    if isinstance(a, tuple) and a[0] == "array":
        _, rows, cols, nums = a
        return "a:%dx%d:%s" % (rows, cols, ",".join(repr(float(x)) for x in nums))
    return "s:" + escape(a)


BOOLEAN_RESULTS = {"EXACT"}


def result_token(function, cell):
    kind = cell.FormulaResultType2  # 1 value, 2 text, 4 error
    if kind == 4 or cell.getError() != 0:
        text = cell.getString()
        return "e:" + text if text.startswith("#") else "e:*"
    if kind == 2:
        return "s:" + escape(cell.getString())
    value = cell.getValue()
    if function in BOOLEAN_RESULTS:
        return "b:TRUE" if value != 0 else "b:FALSE"
    return "n:" + repr(value)


def finish(doc, proc, lines, out, count):
    """Closes the book and the office, then writes the table's lines to out."""
    doc.close(True)
    calc_bridge.end_office(proc)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d cases to %s" % (count, os.path.normpath(out)))

def main():
    proc, ctx = calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name = "Hidden"
    hidden.Value = True
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
    sheet = doc.Sheets.getByIndex(0)
    cells = []
    for i, (function, args) in enumerate(CASES):
        cell = sheet.getCellByPosition(0, i)
        cell.setFormula("=%s(%s)" % (function, ";".join(formula_arg(a) for a in args)))
        cells.append(cell)
    doc.calculateAll()
    lines = ["# function\texpected\tnote\targuments... (written by scripts/gen-calc-function-vectors.py)"]
    for (function, args), cell in zip(CASES, cells):
        arg_tokens = [token(a) for a in args]
        expected = result_token(function, cell)
        note = ""
        key = "|".join([function] + arg_tokens)
        if key in OVERRIDES:
            ours, reason = OVERRIDES[key]
            note = "differs (Calc: %s): %s" % (expected, reason)
            expected = ours
        lines.append("\t".join([function, expected, note] + arg_tokens))
    finish(doc, proc, lines, OUT, len(CASES))


if __name__ == "__main__":
    main()
