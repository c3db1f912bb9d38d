#!/usr/bin/python3
"""Reference values of the lookup, criteria, TEXT and dynamic-array worksheet
functions over a small sheet of data, computed once by LibreOffice Calc
(headless, through its Python bridge) and written to
components/calc/tests/data/calc_lookup.tsv, which the tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-lookup-vectors.py

The book is set up as an imported xlsx workbook is: wildcards (* ? ~) on in
criteria and lookups, regular expressions off, criteria "=" and "<>" applying
to whole cells, case ignored.

The table opens with the data block, one "@<cell>\\t<token>" line per cell
("@Two!<cell>" on the second sheet),
which the test types into its own book. Then one line per formula: formula
(Excel syntax), note, then the result: one token, or "a:<rows>x<cols>"
followed by rows*cols tokens row by row. Tokens: n:<number>, s:<text> (\\t,
\\n and \\\\ escaped), b:TRUE/FALSE, e:<error literal>; e:* means Calc gave an
error of its own kind (Err:5xx) and any error is accepted.

Calc is asked the formula itself, or, for a function this Calc does not have
(XLOOKUP, XMATCH, SEQUENCE, FILTER, SORT, SORTBY, UNIQUE), an equivalent
formula of the functions it has; the note names it. A few results no Calc
formula gives are written out (note "written"). Where this system
deliberately follows Excel and Calc differs, the expected value is this
system's and the note says "differs" and why (OVERRIDES below).
"""
import importlib.util
import os

import uno  # noqa: F401  (python3-uno)
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "calc", "tests", "data", "calc_lookup.tsv")
spec = importlib.util.spec_from_file_location("vectors", os.path.join(HERE, "gen-calc-function-vectors.py"))
vectors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(vectors)

BLANK = None
NA = ("error", "=NA()")
DIV0 = ("error", "=1/0")
T, F = True, False

# Columns of the data block, rows 1-12.
COLUMNS = {
    # keys: unsorted texts with duplicates, mixed case, wildcard characters,
    # a blank and a number written as text
    "A": ["apple", "Banana", "cherry", "APPLE", "*star", "a?b", "~tilde", BLANK, "5", "Apple pie", "banana",
          "a*b"],
    "B": [10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120],
    # mixed: numbers, a number as text, booleans, a blank, errors, a text
    "C": [5, "5", T, BLANK, NA, 3.5, -2, "text", 0, F, DIV0, 7],
    # sorted ascending numbers and texts
    "D": [1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233],
    "E": ["ant", "bee", "cat", "dog", "eel", "fox", "gnu", "hen", "ibis", "jay", "kiwi", "lynx"],
    # dates (serials, 1 January 2024 on)
    "F": [45292, 45306, 45323, 45352, 45383, 45413, 45444, 45474, 45505, 45536, 45566, 45597],
    # unsorted numbers with duplicates and a category
    "G": [3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8],
    "H": ["x", "y", "x", "z", "y", "x", "x", "z", "y", "x", "y", "z"],
    # an empty text (a formula's ""), a blank, a text, a zero
    "I": [("text", '=""'), BLANK, "x", 0],
}
# A horizontal block J1:Q3: sorted numbers, texts, amounts.
ROWS = {
    1: [1, 3, 5, 7, 9, 11, 13, 15],
    2: ["a", "b", "c", "d", "e", "f", "g", "h"],
    3: [100, 200, 300, 400, 500, 600, 700, 800],
}
DESC = "{233,144,89,55,34,21,13,8,5,3,2,1}"
# A second sheet whose cells end before the first sheet's: whole columns and
# rows of both sheets still line up, row for row.
OTHER_SHEET = "Two"
OTHER_SHEET_CELLS = {"A1": 1, "A2": 2, "A3": 3}


def W(value):
    """A result written out: a scalar or rows of scalars."""
    return ("written", value)


# Each case: a formula, or (formula, Calc equivalent), or (formula, W(result)).
CASES = [
    # VLOOKUP: exact match (case ignored, first duplicate, wildcards, numbers
    # against texts), approximate match on sorted and unsorted data, bad columns.
    '=VLOOKUP("cherry",A1:B12,2,FALSE)', '=VLOOKUP("CHERRY",A1:B12,2,FALSE)', '=VLOOKUP("apple",A1:B12,2,FALSE)',
    '=VLOOKUP("a*",A1:B12,2,FALSE)', '=VLOOKUP("b?nana",A1:B12,2,FALSE)', '=VLOOKUP("~*star",A1:B12,2,FALSE)',
    '=VLOOKUP("*star",A1:B12,2,FALSE)', '=VLOOKUP("a~?b",A1:B12,2,FALSE)', '=VLOOKUP("~~tilde",A1:B12,2,FALSE)',
    '=VLOOKUP("*tilde",A1:B12,2,FALSE)', '=VLOOKUP(5,A1:B12,2,FALSE)', '=VLOOKUP("5",A1:B12,2,FALSE)',
    '=VLOOKUP("zzz",A1:B12,2,FALSE)', '=VLOOKUP("apple",A1:B12,3,FALSE)', '=VLOOKUP("apple",A1:B12,0,FALSE)',
    '=VLOOKUP("apple",A1:B12,2.9,FALSE)', '=VLOOKUP("apple",A1:B12,"2",FALSE)',
    '=VLOOKUP(10,D1:E12,2)', '=VLOOKUP(10,D1:E12,2,TRUE)', '=VLOOKUP(0,D1:E12,2)', '=VLOOKUP(1000,D1:E12,2)',
    '=VLOOKUP(233,D1:E12,2)', '=VLOOKUP(13,D1:E12,2,1)', '=VLOOKUP("dz",E1:E12,1)', '=VLOOKUP("DOG",E1:F12,2,TRUE)',
    '=VLOOKUP("a",E1:E12,1,TRUE)', '=VLOOKUP(4.5,G1:H12,2,TRUE)', '=VLOOKUP(6,G1:G12,1,TRUE)',
    '=VLOOKUP(3.5,C1:C12,1,FALSE)', '=VLOOKUP("text",C1:C12,1,FALSE)', '=VLOOKUP(45323,F1:G12,2,FALSE)',
    '=VLOOKUP(B3,B1:D12,3,FALSE)', '=VLOOKUP("",A1:B12,2,FALSE)', '=VLOOKUP(7,C1:C12,1,FALSE)',
    '=VLOOKUP({"cherry","apple"},A1:B12,2,FALSE)', '=VLOOKUP("cherry",A1:E12,{2,4,5},FALSE)',
    '=VLOOKUP(NA(),A1:B12,2,FALSE)',
    # HLOOKUP
    '=HLOOKUP(7,J1:Q3,3,FALSE)', '=HLOOKUP(8,J1:Q3,2)', '=HLOOKUP(0,J1:Q3,2)', '=HLOOKUP(100,J1:Q3,3)',
    '=HLOOKUP("c",J2:Q3,2,FALSE)', '=HLOOKUP("C*",J2:Q3,2,FALSE)', '=HLOOKUP(7,J1:Q3,4,FALSE)',
    '=HLOOKUP(7,J1:Q3,0)', '=HLOOKUP("z",J2:Q3,2,FALSE)', '=HLOOKUP(9,J1:Q3,{2;3},FALSE)', '=HLOOKUP(15,J1:Q3,3,TRUE)',
    # LOOKUP: vector and array forms, results of another orientation, the
    # last-match idiom.
    '=LOOKUP(10,D1:D12,E1:E12)', '=LOOKUP(0,D1:D12,E1:E12)', '=LOOKUP(500,D1:D12)', '=LOOKUP("fz",E1:E12,D1:D12)',
    '=LOOKUP(6,J1:Q1,J3:Q3)', '=LOOKUP(10,D1:E12)', '=LOOKUP(8,J1:Q3)', '=LOOKUP(2,{1,2,3},{"a","b","c"})',
    '=LOOKUP(2.5,{1,2,3},{"a","b","c"})', '=LOOKUP(9,D1:D12,J3:Q3)', '=LOOKUP(2,1/(A1:A12="apple"),B1:B12)',
    '=LOOKUP(2,1/(G1:G12=5),E1:E12)', '=LOOKUP("hen",E1:E12)', '=LOOKUP(100,J1:Q1)',
    # MATCH
    '=MATCH("cherry",A1:A12,0)', '=MATCH("APPLE",A1:A12,0)', '=MATCH("b*",A1:A12,0)', '=MATCH("~*star",A1:A12,0)',
    '=MATCH("a?b",A1:A12,0)', '=MATCH("a~*b",A1:A12,0)', '=MATCH("5",A1:A12,0)', '=MATCH(5,A1:A12,0)',
    '=MATCH(10,D1:D12)', '=MATCH(10,D1:D12,1)', '=MATCH(0.5,D1:D12,1)', '=MATCH(300,D1:D12,1)',
    '=MATCH(13,D1:D12,0)', '=MATCH(12,D1:D12,0)', '=MATCH(10,' + DESC + ',-1)', '=MATCH(300,' + DESC + ',-1)',
    '=MATCH(0.5,' + DESC + ',-1)', '=MATCH(4,G1:G12,0)', '=MATCH(1,G1:G12,0)', '=MATCH(4.5,G1:G12,1)',
    '=MATCH("hen",E1:E12,1)', '=MATCH("HEN",E1:E12)', '=MATCH("a",E1:E12)', '=MATCH("zz",E1:E12)',
    '=MATCH(45352,F1:F12,0)', '=MATCH(9,J1:Q1,0)', '=MATCH(8,J1:Q1)', '=MATCH(1,J1:Q2,0)',
    '=MATCH("text",C1:C12,0)', '=MATCH(0,C1:C12,0)', '=MATCH(-2,C1:C12,0)', '=MATCH(7,C1:C12,0)',
    '=MATCH("",A1:A12,0)', '=MATCH(A8,C1:C12,0)', '=VLOOKUP(A8,C9:D12,2,FALSE)',
    '=MATCH("*",A1:A12,0)', '=MATCH("?",A1:A12,0)', '=MATCH("*e",A1:A12,0)',
    '=MATCH({"cherry";"zzz"},A1:A12,0)', '=MATCH("b",{"a","b","c"},0)', '=MATCH(2,D1:D12,2)',
    # A truth value (C3 TRUE, C10 FALSE) and a number text (C2 "5") read
    # through a reference: arithmetic takes them as numbers in both programs;
    # aggregates, texts, type tests and comparisons keep a truth value apart
    '=C3+1', '=C10*2', '=-C3', '=ABS(C3)', '=ROUND(C3,0)', '=MOD(C3,7)', '=SQRT(C3)', '=IF(NOT(C10),2,3)',
    '=C2+1', '=C2*2', '=-C2', '=ROUND(C2,0)', '=ABS(C2)', '=MOD(C2,3)', '=C2&"!"', '=LEN(C2)',
    '=LEN(C3)', '=LEFT(C10,3)', '=C3&"-"', '=UPPER(C3)', '=ISNUMBER(C3)', '=C3=1', '=C10<1', '=SUM(C3)',
    '=COUNT(C3)', '=MAX(C10)', '=MATCH(1,C3:C4,0)',
    # the list of LARGE and its kin skips a text of one cell as of a longer range
    '=LARGE(A9:A9,1)', '=SMALL(A9,1)', '=LARGE(A9:A10,1)', '=PERCENTILE(C2:C2,0.5)', '=LARGE(C2:C3,1)',
    '=SMALL(C1:C2,1)',
    # number texts both read; texts Calc alone reads as numbers: a truth
    # value's name, a trailing minus
    '="1e5"+1', '="00:30"*1', '="0012"+1', '="12.50"*2', '="-0"+1',
    '="TRUE"+1', '=ROUND("FALSE",0)', '=ABS("TRUE")', '="0.5-"+1', '=ROUND("2-",0)',
    # XLOOKUP and XMATCH, asked of Calc through INDEX, MATCH, LOOKUP and MAXIFS
    ('=XLOOKUP("cherry",A1:A12,B1:B12)', '=INDEX(B1:B12,MATCH("cherry",A1:A12,0))'),
    ('=XLOOKUP("zzz",A1:A12,B1:B12)', '=INDEX(B1:B12,MATCH("zzz",A1:A12,0))'),
    ('=XLOOKUP("zzz",A1:A12,B1:B12,"none")', '=IFNA(INDEX(B1:B12,MATCH("zzz",A1:A12,0)),"none")'),
    ('=XLOOKUP("apple",A1:A12,B1:B12,,0,-1)', '=LOOKUP(2,1/(A1:A12="apple"),B1:B12)'),
    ('=XLOOKUP("a*",A1:A12,B1:B12)', '=INDEX(B1:B12,MATCH(1,(A1:A12="a*")*1,0))'),
    ('=XLOOKUP("a*",A1:A12,B1:B12,,2)', '=INDEX(B1:B12,MATCH("a*",A1:A12,0))'),
    ('=XLOOKUP("~*star",A1:A12,B1:B12,,2)', '=INDEX(B1:B12,MATCH("~*star",A1:A12,0))'),
    ('=XLOOKUP("a?b",A1:A12,B1:B12,,2,-1)', '=LOOKUP(2,1/((A1:A12="a?b")+(A1:A12="a*b")),B1:B12)'),
    ('=XLOOKUP(6,G1:G12,H1:H12,,-1)', '=INDEX(H1:H12,MATCH(MAXIFS(G1:G12,G1:G12,"<=6"),G1:G12,0))'),
    ('=XLOOKUP(7,G1:G12,H1:H12,,1)', '=INDEX(H1:H12,MATCH(MINIFS(G1:G12,G1:G12,">=7"),G1:G12,0))'),
    ('=XLOOKUP(6,G1:G12,B1:B12,,-1,-1)', '=LOOKUP(2,1/(G1:G12=MAXIFS(G1:G12,G1:G12,"<=6")),B1:B12)'),
    ('=XLOOKUP(5,G1:G12,B1:B12,,0,-1)', '=LOOKUP(2,1/(G1:G12=5),B1:B12)'),
    ('=XLOOKUP(10,G1:G12,B1:B12,,1)', '=INDEX(B1:B12,MATCH(MINIFS(G1:G12,G1:G12,">=10"),G1:G12,0))'),
    ('=XLOOKUP(10,D1:D12,E1:E12,,-1,2)', '=LOOKUP(10,D1:D12,E1:E12)'),
    ('=XLOOKUP(10,D1:D12,E1:E12,,1,2)', '=INDEX(E1:E12,MATCH(MINIFS(D1:D12,D1:D12,">=10"),D1:D12,0))'),
    ('=XLOOKUP(9,J1:Q1,J2:Q2)', '=INDEX(J2:Q2,MATCH(9,J1:Q1,0))'),
    ('=XLOOKUP("cherry",A1:A12,D1:E12)', '=INDEX(D1:E12,MATCH("cherry",A1:A12,0),0)'),
    ('=XLOOKUP(5,J1:Q1,J2:Q3)', '=INDEX(J2:Q3,0,MATCH(5,J1:Q1,0))'),
    ('=XLOOKUP(4,J1:Q1,J2:Q3)', '=INDEX(J2:Q3,0,MATCH(4,J1:Q1,0))'),
    ('=XLOOKUP({"cherry";"zzz"},A1:A12,B1:B12,0)', '=IFNA(INDEX(B1:B12,MATCH({"cherry";"zzz"},A1:A12,0)),0)'),
    ('=XLOOKUP("x",A1:A12,B1:B11)', W(("error", "#VALUE!"))),
    ('=XMATCH("cherry",A1:A12)', '=MATCH("cherry",A1:A12,0)'),
    ('=XMATCH(5,G1:G12,0,-1)', '=LOOKUP(2,1/(G1:G12=5),ROW(G1:G12))'),
    ('=XMATCH(6,G1:G12,-1)', '=MATCH(MAXIFS(G1:G12,G1:G12,"<=6"),G1:G12,0)'),
    ('=XMATCH(6,G1:G12,1)', '=MATCH(MINIFS(G1:G12,G1:G12,">=6"),G1:G12,0)'),
    ('=XMATCH("b*",A1:A12,2)', '=MATCH("b*",A1:A12,0)'),
    ('=XMATCH("b*",A1:A12)', '=MATCH(1,(A1:A12="b*")*1,0)'),
    ('=XMATCH(10,D1:D12,-1,2)', '=MATCH(10,D1:D12,1)'),
    ('=XMATCH(300,D1:D12,1)', '=MATCH(1,(D1:D12>=300)*1,0)'),
    ('=XMATCH(10,' + DESC + ',1,-2)', '=MATCH(10,' + DESC + ',-1)'),
    ('=XMATCH(0,C1:C12)', '=MATCH(0,C1:C12,0)'),
    # INDEX: single cells, whole rows and columns (0), past the edges,
    # areas, references used as ranges.
    '=INDEX(B1:B12,3)', '=INDEX(A1:H12,3,4)', '=INDEX(A1:H12,0,4)', '=INDEX(D1:E12,2,0)', '=INDEX(B1:B12,13)',
    '=INDEX(A1:H12,13,1)', '=INDEX(A1:H12,1,9)', '=INDEX(B1:B12,0)', '=INDEX(J1:Q1,5)', '=INDEX(A1:H12,-1,1)',
    '=INDEX({1,2;3,4},2,1)', '=INDEX({1,2;3,4},0,2)', '=INDEX({1,2;3,4},2)', '=INDEX({1,2,3},2)',
    ('=INDEX((B1:B12,D1:D12),2,1,2)', '=INDEX((B1:B12~D1:D12),2,1,2)'),
    ('=INDEX((B1:B12,D1:D12),2,1,3)', '=INDEX((B1:B12~D1:D12),2,1,3)'),
    '=SUM(INDEX(B1:D12,0,3))', '=SUM(B1:INDEX(B1:B12,4))', '=INDEX(C1:C12,4)', '=INDEX(C1:C12,5)',
    '=INDEX(B1:B12,2.9)', '=INDEX(B1:B12,"2")', '=INDEX(B1:B12,{1;3})', '=INDEX(D1:E3,0,0)', '=INDEX(J1:Q3,2,0)',
    '=INDEX(B1:B12,1,2)', '=INDEX(J1:Q1,1,9)', '=ROWS(INDEX(A1:H12,0,2))', '=COLUMNS(INDEX(A1:H12,3,0))',
    # OFFSET: moves, sizes, past the sheet's edges, non-numbers.
    '=OFFSET(B1,2,0)', '=SUM(OFFSET(B1,0,0,3,1))', '=OFFSET(A1,-1,0)', '=OFFSET(A1,0,-1)', '=OFFSET(B1,2,2,1,1)',
    '=SUM(OFFSET(D1,1,0,3))', '=OFFSET(B1,0,0,0,1)', '=OFFSET(D1:E2,1,0)', '=SUM(OFFSET(D1:D3,2,0))',
    '=SUM(OFFSET(B3,0,0,-2,1))', '=OFFSET(A1,1048575,0)', '=OFFSET(A1,1048576,0)', '=OFFSET(A1,0,16384)',
    '=OFFSET(A1,0,16383)', '=ROWS(OFFSET(A1,0,0,5,3))', '=COLUMNS(OFFSET(A1,0,0,5,3))', '=OFFSET(B1,"1",0)',
    '=OFFSET(B1,"x",0)', '=OFFSET(B1,2.7,0)', '=SUM(OFFSET(B1:B3,1,0,2))', '=OFFSET(J1,2,1,1,3)',
    '=SUM(OFFSET(A1,0,1,12,1))',
    # INDIRECT
    '=INDIRECT("B3")', '=INDIRECT("b"&3)', '=SUM(INDIRECT("B1:B3"))', '=INDIRECT("R3C2",FALSE)',
    '=INDIRECT("XYZ")', '=INDIRECT("")', '=INDIRECT("A1:")', '=SUM(INDIRECT("D"&2&":D"&4))',
    '=INDIRECT("$E$5")', '=INDIRECT("Sheet1!B2")', '=SUM(INDIRECT("R1C2:R3C2",FALSE))', '=INDIRECT("D2:E3")',
    '=INDIRECT("Nowhere!A1")',
    # CHOOSE
    '=CHOOSE(2,"a","b","c")', '=CHOOSE(4,"a","b","c")', '=CHOOSE(0,"a")', '=CHOOSE(2.7,"a","b","c")',
    '=SUM(CHOOSE(2,B1:B3,D1:D3))', '=CHOOSE({1,2},"a","b")', '=CHOOSE("2","a","b")', '=CHOOSE(1,E1:E3)',
    '=CHOOSE(3,1,2)', '=SUM(CHOOSE({1,2},B1:B2,D1:D2))',
    # COUNTIF over texts: equality ignores case, wildcards, ~ escapes,
    # comparisons, blanks and empty criteria, numbers written as texts.
    '=COUNTIF(A1:A12,"apple")', '=COUNTIF(A1:A12,"a*")', '=COUNTIF(A1:A12,"a?b")', '=COUNTIF(A1:A12,"a~?b")',
    '=COUNTIF(A1:A12,"~*star")', '=COUNTIF(A1:A12,"*star")', '=COUNTIF(A1:A12,"*")', '=COUNTIF(A1:A12,"?")',
    '=COUNTIF(A1:A12,"<>")', '=COUNTIF(A1:A12,"=")', '=COUNTIF(A1:A12,"")', '=COUNTIF(A1:A12,"5")',
    '=COUNTIF(A1:A12,5)', '=COUNTIF(A1:A12,">b")', '=COUNTIF(A1:A12,"<>apple")', '=COUNTIF(A1:A12,"<>a*")',
    '=COUNTIF(A1:A12,"~~tilde")', '=COUNTIF(A1:A12,"*~~*")', '=COUNTIF(A1:A12,"=apple")', '=COUNTIF(A1:A12,"*an*")',
    '=COUNTIF(A1:A12,"<c")', '=COUNTIF(A1:A12,"apple*")', '=COUNTIF(A1:A12,"????")', '=COUNTIF(A1:A12,A1)',
    '=COUNTIF(A1:A12,A8)', '=COUNTIF(E1:E12,">=h")', '=COUNTIF(E1:E12,"<>*e*")',
    # COUNTIF over numbers, mixed cells and dates
    '=COUNTIF(B1:B12,">50")', '=COUNTIF(B1:B12,">=50")', '=COUNTIF(B1:B12,"<=30")', '=COUNTIF(B1:B12,"<>10")',
    '=COUNTIF(B1:B12,"=40")', '=COUNTIF(B1:B12,"40")', '=COUNTIF(B1:B12,40)', '=COUNTIF(B1:B12,"=")',
    '=COUNTIF(B1:B12,">5e1")', '=COUNTIF(B1:B12,">"&B5)', '=COUNTIF(B1:B12,">abc")', '=COUNTIF(B1:B12,"<>")',
    '=COUNTIF(B1:B12,"*")', '=COUNTIF(B1:B12," 40")', '=COUNTIF(B1:B12,"40.0")', '=COUNTIF(B1:B12,"4*")',
    '=COUNTIF(C1:C12,5)', '=COUNTIF(C1:C12,"5")', '=COUNTIF(C1:C12,">0")', '=COUNTIF(C1:C12,"#N/A")',
    '=COUNTIF(C1:C12,"#DIV/0!")', '=COUNTIF(C1:C12,"<>")', '=COUNTIF(C1:C12,"")', '=COUNTIF(C1:C12,"text")',
    '=COUNTIF(C1:C12,"*")', '=COUNTIF(C1:C12,">=-2")', '=COUNTIF(C1:C12,"=0")', '=COUNTIF(C1:C12,"<>5")',
    '=COUNTIF(F1:F12,">="&DATE(2024,6,1))', '=COUNTIF(F1:F12,">=2024-06-01")', '=COUNTIF(F1:F12,"<45352")',
    '=COUNTIF(G1:G12,"1")', '=COUNTIF(G1:G12,">4.5")', '=COUNTIF(H1:H12,"x")', '=COUNTIF(J1:Q3,">5")',
    '=COUNTIF(G1:G12,{1,5})', '=COUNTIF(G1:G12,"<"&"4")',
    # COUNTIFS
    '=COUNTIFS(H1:H12,"x",G1:G12,">2")', '=COUNTIFS(A1:A12,"a*",B1:B12,">=60")',
    '=COUNTIFS(H1:H12,"y",B1:B12,"<100",G1:G12,"5")', '=COUNTIFS(H1:H12,"x",B1:B11,">0")',
    '=COUNTIFS(H1:H12,"<>x")', '=COUNTIFS(A1:A12,"<>",C1:C12,"<>")', '=COUNTIFS(J1:Q1,">3",J3:Q3,"<700")',
    # SUMIF, SUMIFS
    '=SUMIF(H1:H12,"x",B1:B12)', '=SUMIF(A1:A12,"a*",B1:B12)', '=SUMIF(B1:B12,">50")',
    '=SUMIF(A1:A12,"apple",B1:B12)', '=SUMIF(A1:A12,"<>",B1:B12)', '=SUMIF(A1:A12,"",B1:B12)',
    '=SUMIF(A1:A12,"=",B1:B12)', '=SUMIF(A1:A12,"~*star",B1:B12)', '=SUMIF(A1:A12,"*star",B1:B12)',
    '=SUMIF(H1:H12,"x",B1:B1)', '=SUMIF(H1:H12,"x",B3:B4)', '=SUMIF(C1:C12,">0",B1:B12)', '=SUMIF(G1:G12,5,B1:B12)',
    '=SUMIF(G1:G12,"5",B1:B12)', '=SUMIF(F1:F12,">=2024-06-01",B1:B12)', '=SUMIF(J1:Q1,">5",J3:Q3)',
    '=SUMIF(C1:C12,"#N/A",B1:B12)', '=SUMIF(B1:B12,"<>40")', '=SUMIF(A1:A12,{"apple","cherry"},B1:B12)',
    '=SUMIF(A1:A12,"a?b",B1:B12)', '=SUMIF(C1:C12,"<>0")', '=SUMIF(H1:H12,"x",C1:C12)', '=SUMIF(A1:A12,"5",B1:B12)',
    '=SUMIF(A1:A12,"<>*a*",B1:B12)', '=SUMIF(E1:E12,"<e",D1:D12)',
    '=SUMIFS(B1:B12,H1:H12,"x",G1:G12,">=3")', '=SUMIFS(B1:B12,A1:A12,"*a*",H1:H12,"<>z")',
    '=SUMIFS(B1:B12,H1:H12,"q")', '=SUMIFS(B1:B12,H1:H12,"x",G1:G11,">0")',
    '=SUMIFS(B1:B12,F1:F12,">="&DATE(2024,3,1),F1:F12,"<"&DATE(2024,7,1))', '=SUMIFS(D1:D12,E1:E12,"?e?")',
    '=SUMIFS(B1:B12,A1:A12,"")', '=SUMIFS(B1:B12,C1:C12,"<>",H1:H12,"y")',
    # AVERAGEIF(S), MAXIFS, MINIFS
    '=AVERAGEIF(H1:H12,"x",B1:B12)', '=AVERAGEIF(B1:B12,">60")', '=AVERAGEIF(H1:H12,"q",B1:B12)',
    '=AVERAGEIF(A1:A12,"b*",G1:G12)', '=AVERAGEIF(C1:C12,">0")', '=AVERAGEIF(A1:A12,"a*",C1:C12)',
    '=AVERAGEIFS(B1:B12,H1:H12,"y",G1:G12,"<6")', '=AVERAGEIFS(B1:B12,H1:H12,"q")',
    '=AVERAGEIFS(G1:G12,A1:A12,"<>",B1:B12,">=50")',
    '=MAXIFS(B1:B12,H1:H12,"x")', '=MINIFS(B1:B12,H1:H12,"z")', '=MAXIFS(B1:B12,H1:H12,"q")',
    '=MINIFS(G1:G12,A1:A12,"a*")', '=MAXIFS(G1:G12,H1:H12,"y",B1:B12,"<100")', '=MINIFS(D1:D12,E1:E12,">h")',
    '=MAXIFS(D1:D12,F1:F12,"<2024-04-01")', '=MAXIFS(B1:B12,H1:H12,"x",G1:G11,">0")',
    # SUMPRODUCT
    '=SUMPRODUCT(B1:B12,G1:G12)', '=SUMPRODUCT((H1:H12="x")*B1:B12)', '=SUMPRODUCT(--(A1:A12="apple"))',
    '=SUMPRODUCT(B1:B12,G1:G11)', '=SUMPRODUCT(B1:B3,{1;2;3})', '=SUMPRODUCT({1,2,3},{4,5,6})',
    '=SUMPRODUCT(A1:A3)', '=SUMPRODUCT(C1:C12)', '=SUMPRODUCT((B1:B12>50)*(G1:G12<6))',
    '=SUMPRODUCT(B1:B12*(H1:H12="y"))', '=SUMPRODUCT(D1:E3)', '=SUMPRODUCT(J1:Q1,J3:Q3)',
    '=SUMPRODUCT(B1:B12,--(A1:A12<>""))', '=SUMPRODUCT(B1:B12/G1:G12)', '=SUMPRODUCT(D1:D3,E1:E3)',
    '=SUMPRODUCT(B1:B12)', '=SUMPRODUCT(C1:C4,B1:B4)',
    # TEXT
    '=TEXT(1234.567,"0.00")', '=TEXT(1234.567,"#,##0")', '=TEXT(1234.567,"#,##0.00")', '=TEXT(0.256,"0%")',
    '=TEXT(0.256,"0.0%")', '=TEXT(45306,"mmm d, yyyy")', '=TEXT(45306,"dddd")', '=TEXT(45306,"yyyy-mm-dd")',
    '=TEXT(45306,"dd/mm/yy")', '=TEXT(1.5,"[h]:mm")', '=TEXT(0.75,"h:mm AM/PM")', '=TEXT(0.5208333333,"hh:mm:ss")',
    '=TEXT("abc","@")', '=TEXT(12345.678,"0.0E+00")', '=TEXT(-5,"0;(0)")', '=TEXT(0,"0;-0;""zero""")',
    '=TEXT(-1234.5,"#,##0.00;[Red]-#,##0.00")', '=TEXT(5,"000")', '=TEXT(0.5,"# ?/?")', '=TEXT(1234.5,"$#,##0.00")',
    '=TEXT(-0.4,"0")', '=TEXT(123,"@")', '=TEXT("abc","0.00")', '=TEXT(1234567,"#,##0,")', '=TEXT(3.14159,"0.###")',
    '=TEXT(45306.75,"m/d/yyyy h:mm")', '=TEXT(2.5/24,"[mm]:ss")', '=TEXT(45306,"mmmm")', '=TEXT(45306,"ddd")',
    '=TEXT(1234.5,"General")', '=TEXT(0.000123,"0.00E+0")', '=TEXT(-3,"0;-0;0;@")', '=TEXT(B2,"0.0")',
    '=TEXT(45306,"d mmm yy")', '=TEXT(-0.256,"0.0%")', '=TEXT(5,"""Qty: ""0")', '=TEXT(12.3,"00.000")',
    '=TEXT(-1234.5,"#,##0;(#,##0)")', '=TEXT(0.125,"0.00%")', '=TEXT(1.25,"[h]:mm:ss")', '=TEXT(-1.5,"0.0;-0.0")',
    '=TEXT(0,"#,##0.00;(#,##0.00);-")', '=TEXT(1E+20,"0.00E+00")', '=TEXT(1234.5,"0")', '=TEXT("12","0.00")',
    '=TEXT(45306,"yyyy")', '=TEXT(0.999999,"h:mm:ss")', '=TEXT(F1:F3,"mmm")', '=TEXT(B1:B2,"0.0")',
    # SEQUENCE, FILTER, SORT, SORTBY, UNIQUE (dynamic arrays)
    ('=SEQUENCE(3)', '=ROW(A1:A3)'),
    ('=SEQUENCE(2,3)', '=(ROW(A1:A2)-1)*3+COLUMN(A1:C1)'),
    ('=SEQUENCE(2,2,10,-2)', '=10-2*((ROW(A1:A2)-1)*2+COLUMN(A1:B1)-1)'),
    ('=SEQUENCE(1,4,0,0.5)', '=0.5*(COLUMN(A1:D1)-1)'),
    ('=SEQUENCE(0)', W(("error", "#CALC!"))),
    ('=SEQUENCE(-1)', W(("error", "#VALUE!"))),
    ('=FILTER(B1:B12,H1:H12="x")', W([[10], [30], [60], [70], [100]])),
    ('=FILTER(D1:E12,G1:G12>5)', W([[13, "fox"], [34, "hen"], [233, "lynx"]])),
    ('=FILTER(B1:B12,H1:H12="q")', W(("error", "#CALC!"))),
    ('=FILTER(B1:B12,H1:H12="q","none")', W("none")),
    ('=FILTER(J1:Q1,J3:Q3>500)', W([[11, 13, 15]])),
    ('=FILTER(B1:B12,(H1:H12="x")*(G1:G12>2))', W([[10], [30], [60], [100]])),
    ('=FILTER(B1:B12,H1:H11="x")', W(("error", "#VALUE!"))),
    ('=FILTER(E1:E12,ISNUMBER(SEARCH("e",E1:E12)))', W([["bee"], ["eel"], ["hen"]])),
    ('=SORT(G1:G12)', W([[1], [1], [2], [3], [3], [4], [5], [5], [5], [6], [8], [9]])),
    ('=SORT(G1:G6,1,-1)', W([[9], [5], [4], [3], [1], [1]])),
    ('=SORT(E1:E4,1,-1)', W([["dog"], ["cat"], ["bee"], ["ant"]])),
    ('=SORT(D1:E3,2,-1)', W([[3, "cat"], [2, "bee"], [1, "ant"]])),
    ('=SORT({3,1,2},1,1,TRUE)', W([[1, 2, 3]])),
    ('=SORT(A1:A4)', W([["apple"], ["APPLE"], ["Banana"], ["cherry"]])),
    ('=SORT(G1:G12,2)', W(("error", "#VALUE!"))),
    ('=SORT(H1:H6)', W([["x"], ["x"], ["x"], ["y"], ["y"], ["z"]])),
    ('=SORTBY(E1:E5,G1:G5)', W([["bee"], ["dog"], ["ant"], ["cat"], ["eel"]])),
    ('=SORTBY(E1:E5,G1:G5,-1)', W([["eel"], ["cat"], ["ant"], ["bee"], ["dog"]])),
    ('=SORTBY(E1:E4,H1:H4,1,G1:G4,-1)', W([["cat"], ["ant"], ["bee"], ["dog"]])),
    ('=SORTBY(E1:E5,G1:G4)', W(("error", "#VALUE!"))),
    ('=UNIQUE(G1:G12)', W([[3], [1], [4], [5], [9], [2], [6], [8]])),
    ('=UNIQUE(H1:H12)', W([["x"], ["y"], ["z"]])),
    ('=UNIQUE(G1:G12,,TRUE)', W([[4], [9], [2], [6], [8]])),
    ('=UNIQUE(A1:A4)', W([["apple"], ["Banana"], ["cherry"]])),
    ('=UNIQUE({1,1,2},TRUE)', W([[1, 2]])),
    ('=UNIQUE(D1:D3,FALSE,TRUE)', W([[1], [2], [3]])),
    ('=UNIQUE({1,1,1})', W([[1, 1, 1]])),
    ('=ROWS(UNIQUE(G1:G12))', W(8)),
    # TEXTJOIN over ranges
    '=TEXTJOIN(",",TRUE,A1:A12)', '=TEXTJOIN(",",FALSE,A7:A9)', '=TEXTJOIN("-",TRUE,B1:B3,D1:D2)',
    '=TEXTJOIN(",",TRUE,C1:C4)', '=TEXTJOIN({",",";"},TRUE,E1:E4)', '=TEXTJOIN(",",TRUE,C1:C12)',
    '=TEXTJOIN("",TRUE,J2:Q2)', '=TEXTJOIN(", ",TRUE,IF(H1:H12="x",E1:E12,""))', '=TEXTJOIN("/",FALSE,J1:L2)',
    '=TEXTJOIN(",",TRUE,F1:F2)',
    # Whole columns and rows: blanks beyond the data count too.
    '=COUNTIF(A:A,"apple")', '=SUMIF(A:A,"a*",B:B)', '=MATCH("cherry",A:A,0)', '=VLOOKUP("cherry",A:B,2,FALSE)',
    '=COUNTIF(A:A,"")', '=COUNTIF(A:A,"=")', '=COUNTBLANK(A:A)', '=COUNTIF(B:B,"<>")', '=COUNTIFS(A:A,"",B:B,"")',
    '=COUNTIF(1:1,">5")', '=SUMIFS(B:B,H:H,"x")', '=AVERAGEIF(H:H,"y",B:B)', '=MAXIFS(B:B,H:H,"z")',
    '=COUNTIF(A:A,"<>apple")', '=SUMIF(A:A,"",B:B)', '=COUNTIF(E:E,"<c")', '=MATCH(1E+300,D:D)',
    '=LOOKUP(2,1/(A:A="apple"),B:B)', '=SUMPRODUCT((H1:H12="x")*(B1:B12))', '=ROWS(A:A)', '=COUNTA(1:1)',
    # Whole columns and rows of two sheets whose cells end at different rows.
    '=COUNTIFS(B:B,">15",Two!A:A,">1")', '=SUMPRODUCT((B:B>15)*(Two!A:A>1))', '=SUMPRODUCT(B:B,Two!A:A)',
    '=SUM(B:B*Two!A:A)', '=SUMIF(Two!A:A,">1",B:B)', '=SUMIFS(B:B,Two!A:A,">1")', '=COUNTIFS(Two!A:A,"",B:B,">100")',
    '=COUNTIFS(Two!A:A,"",A:A,"")', '=AVERAGEIFS(Two!A:A,B:B,"<25")', '=MAXIFS(B:B,Two!A:A,"")',
    '=COUNTIFS(1:1,">5",Two!1:1,"")', '=SUMPRODUCT((Two!A:A>1)*(H:H="x"))',
    # Blanks past the cells counted through comparisons and arithmetic, and
    # areas of one size that start on different rows.
    '=SUMPRODUCT(--(A:A=""))', '=SUMPRODUCT(--(Two!A:A=""))', '=SUMPRODUCT((Two!A:A="")*(B:B>100))',
    '=SUMIF(Two!A:A,"",B:B)', '=SUMPRODUCT((A1:A1048575<>"")*(B2:B1048576>0))',
    '=COUNTIFS(A1:A1048575,"<>",B2:B1048576,">0")', '=SUMPRODUCT(--(Two!A1:A1048575=""),--(B2:B1048576=""))',
    '=SUMPRODUCT(Two!A:A+B:B)',
    # The aggregates of arrays count the cells past the cut by their value.
    '=SUM(--(A:A=""))', '=SUM(--(Two!A:A=""))', '=SUMSQ(2*(Two!A:A=""))', '=COUNT(1/(A:A=""))',
    '=COUNTA(Two!A:A="")', '=AVERAGE(--(Two!A:A=""))', '=AVERAGEA(Two!A:A="")', '=MAX(--(Two!A:A=""))',
    '=MIN(--(Two!A:A<>""))', '=PRODUCT((Two!A:A="")-2)', '=PRODUCT(2-(Two!A:A<>""))', '=--AND(Two!A:A<>"")',
    '=--OR(Two!A:A="")', '=--XOR(Two!A:A="")', '=SUM(--(Two!1:2=""))', '=COUNT(1/(Two!1:2=""))',
    # The other statistics of arrays count the cells past the cut too: order
    # statistics, moments, modes, ranks, blanks, bins, SUBTOTAL and AGGREGATE.
    '=MEDIAN(Two!A:A*1)', '=MEDIAN(G:G+1)', '=MEDIAN(Two!A:A)', '=STDEV.P(Two!A:A*1)', '=STDEV.S(G:G*1)',
    '=STDEV(Two!A:A)', '=STDEVA(Two!A:A*1)', '=STDEVPA(Two!A:A="")', '=VAR.P(Two!A:A*1)', '=VAR.S(Two!A:A+1)',
    '=VAR(D:D*1)', '=VARA(Two!A:A*1)', '=VARPA(G:G*1)', '=LARGE(Two!A:A*1,5)', '=LARGE(Two!A:A*1,3)',
    '=LARGE(Two!A:A-1,1048576)', '=LARGE(Two!A:A*1,1048577)', '=SMALL(Two!A:A+1,1)', '=SMALL(Two!A:A-2,2)',
    '=SMALL(Two!A:A*1,1048576)', '=PERCENTILE(Two!A:A*1,0.999999)', '=PERCENTILE(Two!A:A*1,0.9999999)',
    '=PERCENTILE.INC(D:D*1,0.99999)', '=PERCENTILE.EXC(Two!A:A*1,0.9999999)', '=PERCENTILE.EXC(Two!A:A*1,0.5)',
    '=QUARTILE(Two!A:A-1,1)', '=QUARTILE.INC(D:D*1,4)', '=QUARTILE.EXC(Two!A:A*1,3)', '=RANK(0,Two!A:A*1)',
    '=RANK(1,Two!A:A*1,1)', '=RANK.EQ(3,Two!A:A*1)', '=RANK.AVG(0,Two!A:A*1)', '=RANK.AVG(2,Two!A:A*1,1)',
    # Calc's significance rounds where the spreadsheet's cuts: Calc is asked
    # for ten digits, cut to three.
    ('=PERCENTRANK(Two!A:A*1,1)', '=TRUNC(PERCENTRANK(Two!A:A*1,1,10),3)'),
    ('=PERCENTRANK.INC(Two!A:A*1,0.5)', '=TRUNC(PERCENTRANK.INC(Two!A:A*1,0.5,10),3)'),
    '=PERCENTRANK.EXC(Two!A:A*1,2,6)',
    '=TRIMMEAN(Two!A:A+1,0.000005)', '=TRIMMEAN(Two!A:A*1,0.5)', '=AVEDEV(Two!A:A*1)', '=DEVSQ(Two!A:A*1)',
    '=DEVSQ(D:D*1)', '=GEOMEAN(Two!A:A+1)', '=GEOMEAN(Two!A:A*1)', '=HARMEAN(Two!A:A+1)', '=KURT(Two!A:A*1)',
    '=SKEW(Two!A:A*1)', '=SKEW(G:G*1)', ('=SKEW.P(Two!A:A+1)', '=SKEWP(Two!A:A+1)'), '=MODE(Two!A:A*1)', '=MODE.SNGL(Two!A:A+1)',
    '=INDEX(MODE.MULT(Two!A:A*1),1)', '=ROWS(MODE.MULT(Two!A:A*1))', '=COUNTBLANK(Two!A:A&"")', '=COUNTBLANK(Two!A:A)', '=FREQUENCY(Two!A:A*1,{0;2})',
    '=FREQUENCY(Two!A:A,{0;2})', '=SUBTOTAL(9,Two!A:A+1)', '=SUBTOTAL(1,Two!A:A+1)', '=SUBTOTAL(3,Two!A:A&"")',
    '=SUBTOTAL(7,Two!A:A*1)', '=AGGREGATE(14,6,Two!A:A*1,2)', '=AGGREGATE(12,6,1/(Two!A:A<>""))',
    '=AGGREGATE(16,6,Two!A:A*1,0.9999999)', '=AGGREGATE(15,4,Two!A:A+1,1048576)', '=AGGREGATE(13,6,Two!A:A*1)',
    '=AGGREGATE(11,6,Two!A:A*1)', '=AGGREGATE(4,6,Two!A:A-5)', '=AGGREGATE(14,4,Two!A:A/0,1)',
    '=GCD(Two!A:A*2+4)', '=LCM(Two!A:A+1)', '=NPV(0.1,Two!A:A+1)',
    # (T.TEST and F.TEST over a million rows do not finish in this Calc.)
    '=NPV(0.1,Two!A:A*1,100)', '=Z.TEST(Two!A:A*1,0.5)', '=CORREL(Two!A:A*1,G:G*1)',
    '=PEARSON(D:D*1,G:G+1)', '=RSQ(Two!A:A*1,D:D*1)', '=SLOPE(Two!A:A+1,D:D*1)', '=INTERCEPT(Two!A:A+1,D:D*1)',
    '=STEYX(Two!A:A*1,G:G*1)', '=COVARIANCE.S(Two!A:A*1,D:D*1)', '=COVAR(Two!A:A*1,G:G*1)',
    '=FORECAST(5,Two!A:A*1,G:G*1)', '=SUMX2MY2(Two!A:A*1,G:G+1)', '=SUMX2PY2(Two!A:A*1,G:G*1)',
    '=SUMXMY2(Two!A:A+1,G:G*1)', '=CORREL(Two!A:A*1,G1:G12)', '=SUMXMY2(Two!A:A*1,G1:G12)',
    # Arrays of different area sizes: a whole column meets a row (stretched
    # to the column's rows), a single value, or a shorter column (#N/A past
    # its rows); SUMPRODUCT wants one size.
    '=ROWS(Two!A:A*{1,2})', '=COLUMNS(Two!A:A*{1,2})', '=ROWS(Two!A:A*1)', '=COLUMNS(Two!1:1&"")', '=SUM(Two!A:A+{1,2})', '=INDEX(Two!A:A*{1,2},3,2)',
    '=INDEX(Two!A:A+{1,2},1048576,2)', '=SUM(Two!A:A+{5})', '=COUNT(Two!A:A*B1:B12)', '=SUM(Two!A:A*B1:B12)',
    '=SUM(IFERROR(Two!A:A*B1:B12,0))', '=COUNT(IFNA(Two!A:A*B1:B12,1))', '=SUMPRODUCT(Two!A:A,B1:B12)', '=SUMPRODUCT(Two!A:A*1,B1:B12)',
    '=COUNT(G:G*Two!A:A)',
    # IFERROR and IFNA over arrays
    '=IFERROR(1/(G1:G4-1),"x")', '=IFERROR({1,#N/A,3},0)', '=IFERROR(B1:B3/{1;0;2},-1)',
    '=IFNA(MATCH({"apple","zzz"},A1:A12,0),0)', '=IFERROR(VLOOKUP({"cherry","zzz"},A1:B12,2,FALSE),"none")',
    '=SUM(IFERROR(C1:C12,0))', '=IFERROR(C5:C7,"bad")', '=IFNA(C5:C7,"na")', '=IFERROR(INDEX(B1:B12,20),"out")',
    '=SUM(IFERROR(1/(G1:G12-3),0))',
    # More edges: wildcards outside exact match, criteria of other kinds,
    # shapes that do not pair, formats with conditions and fills.
    '=MATCH("b*",E1:E12,1)', '=MATCH(TRUE,{FALSE,TRUE},0)', '=MATCH(2,{1,2,3},0.5)', '=MATCH(A8,B1:B12,0)',
    '=MATCH("cat",E1:E12,-1)', '=HLOOKUP("c",J2:Q3,2,TRUE)', '=VLOOKUP("bz",E1:F12,2,TRUE)',
    '=VLOOKUP(45400,F1:G12,2,TRUE)', '=LOOKUP("zzz",E1:E12)', '=LOOKUP(5,{1,"a",3,"b",7})',
    ('=XLOOKUP("B*",A1:A12,B1:B12,,2,-1)', '=LOOKUP(2,1/(LEFT(A1:A12,1)="b"),B1:B12)'),
    ('=XLOOKUP(3,D1:D12,E1:E12,,0,2)', '=INDEX(E1:E12,MATCH(3,D1:D12,0))'),
    ('=XLOOKUP(4,D1:D12,E1:E12,,0,2)', '=INDEX(E1:E12,MATCH(4,D1:D12,0))'),
    ('=XLOOKUP(100,' + DESC + ',' + DESC + ',,-1,-2)', '=INDEX(' + DESC + ',MATCH(100,' + DESC + ',-1)+1)'),
    ('=XLOOKUP("cherry",A1:A12,B1:B12,"none")', '=IFNA(INDEX(B1:B12,MATCH("cherry",A1:A12,0)),"none")'),
    ('=XLOOKUP(1,A1:B2,B1:B2)', W(("error", "#VALUE!"))),
    ('=XMATCH(100,' + DESC + ',-1,-2)', '=MATCH(100,' + DESC + ',-1)+1'),
    ('=XMATCH("*a",A1:A12,2,-1)', '=LOOKUP(2,1/(RIGHT(A1:A12,1)="a"),ROW(A1:A12))'),
    ('=XMATCH(21,D1:D12,0,2)', '=MATCH(21,D1:D12,0)'),
    ('=XMATCH(4,D1:D12,0,2)', '=MATCH(4,D1:D12,0)'),
    ('=SUM(XLOOKUP("bee",E1:E12,D1:D12):D12)', '=SUM(INDEX(D1:D12,MATCH("bee",E1:E12,0)):D12)'),
    ('=XLOOKUP(E1:E3,E1:E12,D1:D12)', '=INDEX(D1:D12,MATCH(E1:E3,E1:E12,0))'),
    '=INDEX(A1:B2,0,0)', '=INDEX(B1:B12,0,1)', '=INDEX(J1:Q3,0,0)', '=SUM(INDEX(D1:D12,3):INDEX(D1:D12,5))',
    '=INDEX(D1:E12,MATCH("fox",E1:E12,0),1)', '=INDEX(B1:B12,MATCH(MAX(G1:G12),G1:G12,0))',
    '=OFFSET(A1,0,0,2,2)', '=SUM(OFFSET(B1:C2,0,0))', '=OFFSET(B1,0,0,1048577,1)', '=SUM(OFFSET(D5,0,0,-3,-1))',
    '=OFFSET(D1,-1,0,3)', '=SUM(OFFSET(D12,-2,0,3))', '=OFFSET(E3,0,0,1,1)&"!"',
    '=SUM(INDIRECT("B"&MATCH("cherry",A1:A12,0)&":B12"))', '=INDIRECT("D"&{1,2})', '=INDIRECT("'"'"'Sheet1'"'"'!B4")',
    '=INDIRECT(" B3")', '=INDIRECT("A1048577")',
    '=CHOOSE(1.9,"a","b")', '=CHOOSE(2,B1:B3,D1:D3)', '=CHOOSE({2;1},"a","b")',
    '=COUNTIF(A1:A12,"<>5")', '=COUNTIF(A1:A12,">=10")', '=COUNTIF(A1:A12,"=5")', '=COUNTIF(A1:A12,"<5")',
    '=COUNTIF(A1:A12," apple")', '=COUNTIF(A1:A12,"?*")', '=COUNTIF(A1:A12,"~")', '=COUNTIF(A1:A12,"*~*")',
    '=COUNTIF(A1:A12,">")', '=COUNTIF(B1:B12,">")', '=COUNTIF(B1:B12,"<")', '=COUNTIF(A1:A12,"<")',
    '=COUNTIF(C1:C12,TRUE)', '=COUNTIF(C1:C12,"TRUE")', '=COUNTIF(C1:C12,"<>#N/A")', '=COUNTIF(C1:C12,">text")',
    '=COUNTIF(F1:F12,"1/15/2024")', '=COUNTIF(F1:F12,"Jan 15, 2024")', '=COUNTIF(B1:B12,"1e2")',
    '=COUNTIF(B1:B12,"$100")', '=COUNTIF(B1:B12,"50%")', '=COUNTIF(B1:B12,"<=1E+2")', '=COUNTIF(B1:B12,"=1e2")',
    '=COUNTIFS(B1:B12,">20",B1:B12,"<90")', '=COUNTIFS(B1:B12,">20",J1:Q1,">0")', '=COUNTIFS(D1:E12,"<>")',
    '=SUMIFS(B1:B12,H1:H12,{"x";"y";"z"})', '=SUMIF(B1:B12,">=50",G1)', '=AVERAGEIF(H1:H12,"x",B1)',
    '=MAXIFS(B1:B12,A1:A12,"")', '=MINIFS(B1:B12,C1:C12,"<>")', '=SUMIF(A1:A12,"*",B1:B12)',
    '=SUMIF(C1:C12,"*",B1:B12)', '=SUMIFS(B1:B12,A1:A12,"<>*e*",H1:H12,"x")',
    '=SUMPRODUCT(5)', '=SUMPRODUCT(B1:B3,J1:L1)', '=SUMPRODUCT(--(C1:C12>0))', '=SUMPRODUCT(LEN(E1:E12))',
    '=SUMPRODUCT((E1:E12>"d")*D1:D12)', '=SUMPRODUCT(B1:B4*C1:C4)',
    '=TEXT(0.5,"0.00;-0.00;0.00")', '=TEXT(1234567890,"#,##0.0,,")', '=TEXT(-0.0001,"0.0%")',
    '=TEXT(150,"[>=100]""big"";""small""")', '=TEXT(50,"[>=100]""big"";""small""")', '=TEXT(45306,"mmm-yy")',
    '=TEXT(0.25,"h AM/PM")', '=TEXT(1.23456/86400,"ss.00")', '=TEXT(0.375,"0 ?/8")', '=TEXT(123456789,"00000-0000")',
    '=TEXT("abc","@ ""units""")', '=TEXT(1234,"#,##0_);(#,##0)")', '=TEXT(-1234,"#,##0_);(#,##0)")',
    '=TEXT(-1,"mmm")', '=TEXT(0,"yyyy")', '=TEXT(60,"d mmm yyyy")', '=TEXT(61,"d mmm yyyy")', '=TEXT(1,"dddd")',
    '=TEXT(1E+10,"0")', '=TEXT(0.00001,"General")', '=TEXT(123456789012,"General")', '=TEXT(1.5,"0.0 ""h""")',
    '=TEXT(45306.999999,"yyyy-mm-dd hh:mm")', '=TEXT(2.75,"d ""days"" h ""h""")', '=TEXT(-2.5,"[h]:mm")',
    '=TEXT(1234.5678,"#,##0.00 ;(#,##0.00)")', '=TEXT(0.1,"#%")', '=TEXT(12,"0,000")', '=TEXT(7,"\$0")',
    '=TEXT(0.5,"mm:ss")', '=TEXT(1,"[s]")', '=TEXT(5,"0;0;0;""t""@")', '=TEXT("x","0;0;0;""t""@")',
    '=TEXT(1.5,"#.#")', '=TEXT(0.5,"#.#")', '=TEXT(3,"0.00E+00")', '=TEXT(-123.456,"0.0E+0")',
    ('=SEQUENCE(2.7)', '=ROW(A1:A2)'),
    ('=SEQUENCE(2,,5)', '=4+ROW(A1:A2)'),
    ('=SORT({3;"b";"a";1})', W([[1], [3], ["a"], ["b"]])),
    ('=SORT(D1:E4,1,-1,FALSE)', W([[5, "dog"], [3, "cat"], [2, "bee"], [1, "ant"]])),
    ('=SORT(J1:L2,1,-1,TRUE)', W([[5, 3, 1], ["c", "b", "a"]])),
    ('=UNIQUE(H1:H6&G1:G6)', W([["x3"], ["y1"], ["x4"], ["z1"], ["y5"], ["x9"]])),
    ('=UNIQUE(J2:Q2,TRUE)', W([["a", "b", "c", "d", "e", "f", "g", "h"]])),
    ('=FILTER(A1:A12,A1:A12="apple")', W([["apple"], ["APPLE"]])),
    ('=FILTER(D1:E3,{1;0;1})', W([[1, "ant"], [3, "cat"]])),
    ('=FILTER(D1:E3,{1,0})', W([[1], [2], [3]])),
    ('=SORTBY(D1:D4,{2;1;2;1})', W([[2], [5], [1], [3]])),
    '=TEXTJOIN(",",TRUE,"",A8)', '=TEXTJOIN(",",TRUE,D1:E2)', '=TEXTJOIN(",",FALSE,A8,A8)',
    '=IFERROR(MATCH(E1:E3,{"bee","cat"},0),0)', '=SUMIF(A1:A12,E1:E3,B1:B12)', '=COUNTIF(A1:A12,A1:A3)',
    '=COUNTIF(G1:G12,G1:G4)', '=INDEX(D1:E12,{1;2},{1,2})', '=VLOOKUP(D1:D3,D1:E12,2,FALSE)',
    '=SUMIFS(B1:B12,G1:G12,">"&{2,4})', '=SUMPRODUCT(COUNTIF(A1:A12,{"apple","cherry"}))',
    '=MATCH(MAX(B1:B12),B1:B12,0)', '=INDEX(E1:E12,MATCH(TRUE,D1:D12>20,0))', '=ROWS(INDIRECT("A1:C5"))',
    '=TEXT(G1:G3,"00")', '=COUNTIF(I1:I4,"")', '=COUNTIF(I1:I4,"=")', '=COUNTIF(I1:I4,"<>")',
    '=COUNTBLANK(I1:I4)', '=COUNTA(I1:I4)', '=SUMIF(I1:I4,"",B1:B4)', '=SUMIF(I1:I4,"=",B1:B4)',
    '=MATCH("",I1:I4,0)', '=VLOOKUP("",I1:I4,1,FALSE)', '=COUNTIFS(I1:I4,"",B1:B4,">0")',
    '=TEXTJOIN(",",TRUE,I1:I4)', '=TEXTJOIN(",",FALSE,I1:I4)', '=SUMIF(I1:I4,"<>",B1:B4)', '=COUNTIF(I1:I4,0)',
    ('=XLOOKUP("",I1:I4,B1:B4)', '=INDEX(B1:B4,MATCH("",I1:I4,0))'),
    '=INDEX(D1:E3,2)', '=LOOKUP("zzz",D1:D12)', '=AVERAGEIF(H1:H12,"x",B3)', '=MATCH(100,B1:B14)',
    '=TEXT(0,"0.00E+00")', '=TEXT(12,"#")', '=TEXT(0,"#")', '=TEXT(0.5,"#")', '=TEXT(1/3,"?/?")',
    '=TEXT(0.3333,"# ??/??")', '=TEXT(2.5,"# ?/?")', '=TEXT(-2.5,"# ?/?")', '=TEXT(5,"# ?/?")', '=TEXT(0.1,"# ?/4")',
    '=TEXT(45306.5,"dddd, mmmm dd, yyyy hh:mm AM/PM")', '=TEXT(45306,"mmmmm")', '=TEXT(45306,"yy")',
    '=TEXT(45306,"[$-409]mmmm d")', '=TEXT(0.75,"h A/P")', '=TEXT(0.5+1.5/86400,"hh:mm:ss.000")', '=TEXT(1,"[ss]")',
    '=TEXT(45306.5,"yyyy mm")', '=TEXT(45306.5,"mm:ss")', '=TEXT(45306.5,"h:mm")', '=TEXT(1/24,"[m]")',
    '=TEXT(12.345,"#,##0.0%")', '=TEXT(1234.5,"#,##0.00 \\X")', '=TEXT(-0.5,"0")', '=TEXT(-0.5,"0;0")',
    '=VLOOKUP(4,C1:C12,1,TRUE)', '=MATCH(100,A1:A12,1)', '=COUNTIF(A1:A12,"<>*star")', '=COUNTIF(A1:A12,">=a*")',
    '=COUNTIF(A1:A12,"<>"&"")', '=COUNTIF(A1:A12,"==apple")', '=COUNTIF(B1:B12,"40 ")', '=COUNTIF(C1:C12,NA())',
    '=COUNTIF(A1:A12,"~~*")', '=COUNTIF(A1:A12,"*~?*")', '=SUMIFS(J3:Q3,J1:Q1,">5")',
    '=COUNTIFS(B1:B8,">0",J1:Q1,">0")', '=AVERAGEIFS(C1:C12,B1:B12,">0")', '=SUMIF(A1:A12,"b*",C1:C12)',
    '=TEXT(12345,"##0.0E+0")', '=TEXT(TRUE,"0")', '=TEXT(45306,"[h]")', '=TEXT(1.999999999,"0")',
    '=TEXT(0,"0%;-0%;""zero""")', '=TEXT(1,"[=1]""one"";0")', '=TEXT(2,"[=1]""one"";0")',
    ('=OFFSET((B1,D1),0,0)', '=OFFSET((B1~D1),0,0)'),
    '=SUM(INDIRECT("C2",FALSE))', '=SUM(INDIRECT("R2",FALSE))', '=SUM(INDIRECT("B:B"))', '=SUM(INDIRECT("2:2"))',
    '=SUM(INDIRECT("R1C1:R2C2",FALSE))', '=SUM(CHOOSE(1,B1,B2):B4)', '=HLOOKUP("cz",J2:Q3,2)',
    ('=XLOOKUP(5,A1:A12,B1:B12)', '=INDEX(B1:B12,MATCH(5,A1:A12,0))'),
    ('=XMATCH("hen",E1:E12,0,2)', '=MATCH("hen",E1:E12,0)'),
    ('=XLOOKUP("~~*",A1:A12,B1:B12,,2)', '=INDEX(B1:B12,MATCH("~~*",A1:A12,0))'),
    '=TEXTJOIN(",",TRUE,1E+20,0.1+0.2)', '=TEXTJOIN(",",TRUE,1/3)',
    '=TEXT(1234.5,"0.0,")', '=TEXT(0.000012345,"0.00E+00")', '=TEXT(99999.5,"#,##0")', '=TEXT(1.005,"0.00")',
    '=TEXT({1.5;-1.5},"0.0;(0.0)")', '=IFNA(VLOOKUP("zzz",A1:B12,2,FALSE),"")',
]

# Where this system deliberately follows Excel and Calc differs: formula ->
# (this system's result, reason).
BOOLS = "truth values are not numbers: criteria and sums over ranges skip them, as Excel does"
WILD = "wildcards match texts only, never numbers, as in Excel"
NUMBER_TEXT = "a number criterion also matches a text that reads as that number, as in Excel"
ORDER = ("this system orders texts by their lower-cased code points, so ~ sorts after the letters"
         " (Calc and Excel put punctuation first)")
DAY0 = "serials count from 0 January 1900 and keep 29 February 1900, as Excel's 1900 date system does"
GENERAL = "General writes at most 11 characters, in scientific form below 1E-4, as Excel's General does"
HALVES = ("approximate matches search by halves, as Excel does, so data out of the promised order gives"
          " another position than Calc's scan")
R1C1 = "R1C1 text names cells and ranges of cells only (R<n>C<n>); a whole row or column has no R1C1 form here"
SECOND = "a time is rounded to the nearest second before it is written"
# Calc stops a criterion range of another sheet where that sheet's cells end;
# in Excel every row of the column is tested, blanks past the cells too.
PAST_THE_CELLS = "blanks past the other sheet's cells meet the blank criterion, as in Excel"
TRUTH_TEXT = "a truth value is the text TRUE or FALSE to the text functions and joins, as in Excel"
TRUTH_ABOVE = "a truth value compares above every number, as in Excel"
TRUTH_NAME = "the text TRUE or FALSE is no number where a number is wanted, as in Excel"
TRAILING_MINUS = "a text ending in a minus sign is no number: a number text takes its sign in front"
NO_NUMBERS = "a list of no numbers is #NUM!, as in Excel"
ONE_CELL_TEXT = "a text of a one-cell range is skipped, as a longer range's texts are: " + NO_NUMBERS
BLANK_LOOKUP = "an empty lookup value is the number 0, which a 0 of the array matches"

OVERRIDES = {
    '=LARGE(Two!A:A*1,1048577)': (("error", "#NUM!"), "k past the count of numbers is #NUM!, as in Excel"),
    '=PERCENTRANK.INC(Two!A:A*1,0.5)': (0.499, "x between two values interpolates between their ranks, each counting"
                                        " the numbers below it; Calc ranks the lower value by its last copy"),
    '=SUMXMY2(Two!A:A*1,G1:G12)': (("error", "#N/A"), "arrays of different cell counts give #N/A, as in Excel"),
    '=SUM(Two!A:A*B1:B12)': (("error", "#N/A"), "a column meeting a shorter one gives #N/A past the shorter's rows,"
                             " and the sum meets that error, as in Excel"),
    '=COUNT(IFNA(Two!A:A*B1:B12,1))': (1048576, "a column meeting a shorter one gives #N/A past the shorter's rows"
                                       " (Calc stops the column where its cells end), each caught here"),
    '=GEOMEAN(Two!A:A*1)': (("error", "#NUM!"), "a number not above 0 makes the geometric mean #NUM!, as in Excel"),
    '=COUNTIFS(Two!A:A,"",B:B,">100")': (2, PAST_THE_CELLS),
    '=COUNTIFS(1:1,">5",Two!1:1,"")': (7, PAST_THE_CELLS),
    '=SUM(OFFSET(B3,0,0,-2,1))': (50, "a negative height grows the area upwards from the offset row, as in Excel"),
    '=INDIRECT("Sheet1!B2")': (20, "Excel's A1 syntax names the sheet before \"!\" (Calc's own syntax uses \".\")"),
    '=MATCH(A8,C1:C12,0)': (9, BLANK_LOOKUP),
    '=VLOOKUP(A8,C9:D12,2,FALSE)': (55, BLANK_LOOKUP),
    '=LEN(C3)': (4, TRUTH_TEXT),
    '=LEFT(C10,3)': ("FAL", TRUTH_TEXT),
    '=C3&"-"': ("TRUE-", TRUTH_TEXT),
    '=UPPER(C3)': ("TRUE", TRUTH_TEXT),
    '=ISNUMBER(C3)': (False, "a truth value is no number, as in Excel"),
    '=C3=1': (False, TRUTH_ABOVE),
    '=C10<1': (False, TRUTH_ABOVE),
    '=SUM(C3)': (0, BOOLS),
    '=COUNT(C3)': (0, BOOLS),
    '=MATCH(1,C3:C4,0)': (("error", "#N/A"), "TRUE is no match for the number 1, as in Excel"),
    '="TRUE"+1': (("error", "#VALUE!"), TRUTH_NAME),
    '=ROUND("FALSE",0)': (("error", "#VALUE!"), TRUTH_NAME),
    '=ABS("TRUE")': (("error", "#VALUE!"), TRUTH_NAME),
    '="0.5-"+1': (("error", "#VALUE!"), TRAILING_MINUS),
    '=ROUND("2-",0)': (("error", "#VALUE!"), TRAILING_MINUS),
    '=LARGE(A9:A9,1)': (("error", "#NUM!"), ONE_CELL_TEXT),
    '=SMALL(A9,1)': (("error", "#NUM!"), ONE_CELL_TEXT),
    '=LARGE(A9:A10,1)': (("error", "#NUM!"), NO_NUMBERS),
    '=PERCENTILE(C2:C2,0.5)': (("error", "#NUM!"), ONE_CELL_TEXT),
    '=LARGE(C2:C3,1)': (("error", "#NUM!"), BOOLS + "; with no numbers left, #NUM!"),
    '=COUNTIF(A1:A12,5)': (1, NUMBER_TEXT),
    '=COUNTIF(C1:C12,5)': (2, NUMBER_TEXT),
    '=COUNTIF(A1:A12,">b")': (4, ORDER),
    '=COUNTIF(A1:A12,"<c")': (9, ORDER),
    '=COUNTIF(B1:B12,"*")': (0, WILD),
    '=COUNTIF(B1:B12,"4*")': (0, WILD),
    '=COUNTIF(C1:C12,"*")': (2, WILD + ", and truth values are not texts"),
    '=COUNTIF(C1:C12,">0")': (3, BOOLS),
    '=COUNTIF(C1:C12,">=-2")': (5, BOOLS),
    '=COUNTIF(C1:C12,"=0")': (1, BOOLS),
    '=SUMIF(C1:C12,">0",B1:B12)': (190, BOOLS),
    '=SUMIF(H1:H12,"x",C1:C12)': (6.5, BOOLS),
    '=AVERAGEIF(C1:C12,">0")': (15.5 / 3, BOOLS),
    '=AVERAGEIF(A1:A12,"a*",C1:C12)': (15.5 / 3, BOOLS),
    '=SUMPRODUCT(C1:C4,B1:B4)': (50, "a truth value in a range counts as 0, as in Excel"),
    '=SUM(IFERROR(C1:C12,0))': (13.5, BOOLS),
    '=TEXTJOIN(",",TRUE,C1:C4)': ("5,5,TRUE", "a truth value is joined as TRUE or FALSE, as in Excel"),
    '=SUMIF(C1:C12,"<>0")': (("error", "#N/A"), "the first error of the range in row order is the result"),
    '=IFERROR({1,#N/A,3},0)': ([[1, 0, 3]], "an array constant may hold error literals, as in Excel"),
    '=TEXT(0.5208333333,"hh:mm:ss")': ("12:30:00", SECOND),
    '=TEXT(0.999999,"h:mm:ss")': ("0:00:00", SECOND + ", and a whole day wraps to 0 hours"),
    '=MATCH("b*",E1:E12,1)': (1, "wildcards work in exact matches only; an approximate match compares the text"),
    '=MATCH("cat",E1:E12,-1)': (12, HALVES),
    '=SUM(OFFSET(D5,0,0,-3,-1))': (16, "a negative height or width grows the area upwards or leftwards, as in Excel"),
    '=INDIRECT("D"&{1,2})': (1, "INDIRECT reads one text: of an array, its first element"),
    '=INDIRECT("\'Sheet1\'!B4")': (40, "Excel's A1 syntax names the sheet before \"!\" (Calc's own syntax uses \".\")"),
    '=INDIRECT(" B3")': (30, "the text is read as a formula reads a reference: spaces around it are allowed"),
    '=SUMIF(C1:C12,"*",B1:B12)': (100, WILD),
    '=TEXT(-1,"mmm")': (("error", "#VALUE!"), "a negative date cannot be shown, as in Excel"),
    '=TEXT(-2.5,"[h]:mm")': (("error", "#VALUE!"),
                             "a negative time with a one-section format cannot be shown, as in Excel"),
    '=TEXT(0,"yyyy")': ("1900", DAY0),
    '=TEXT(60,"d mmm yyyy")': ("29 Feb 1900", DAY0),
    '=TEXT(2.75,"d ""days"" h ""h""")': ("2 days 18 h", DAY0),
    '=TEXT(0.00001,"General")': ("1E-05", GENERAL),
    '=VLOOKUP(4,C1:C12,1,TRUE)': (0, HALVES),
    '=COUNTIF(A1:A12,">=a*")': (9, ORDER + "; a comparison takes the text literally, wildcards and all"),
    '=COUNTIF(C1:C12,NA())': (1, "an error criterion counts the cells holding that error, as in Excel"),
    '=AVERAGEIFS(C1:C12,B1:B12,">0")': (("error", "#N/A"), "the first error of the range in row order is the result"),
    '=TEXT(TRUE,"0")': ("TRUE", "a truth value is not a number: TEXT writes it as TRUE or FALSE, as Excel does"),
    '=SUM(INDIRECT("C2",FALSE))': (("error", "#REF!"), R1C1),
    '=SUM(INDIRECT("R2",FALSE))': (("error", "#REF!"), R1C1),
    '=TEXTJOIN(",",TRUE,1E+20,0.1+0.2)': ("1E+20,0.3", "numbers are joined in their General text, as in Excel"),
    '=TEXT(0.1,"# ?/4")': ("0    ", "a zero fraction is blanked to its whole width, the fixed denominator included"),
    '=TEXT(0.75,"h A/P")': ("6 P", "A/P is written in the case the code gives it, as in Excel"),
    '=TEXT(123456789012,"General")': ("1.23457E+11", GENERAL),
}


def to_calc(formula):
    """Excel syntax to Calc's: ";" between arguments, "|" between the rows of
    an array constant and ";" between its columns, "$Two." for "Two!"."""
    formula = formula.replace(OTHER_SHEET + "!", "$" + OTHER_SHEET + ".")
    out = []
    quoted = False
    depth = 0
    for ch in formula:
        if ch == '"':
            quoted = not quoted
        elif not quoted:
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
            elif ch == ",":
                ch = ";"
            elif ch == ";" and depth > 0:
                ch = "|"
        out.append(ch)
    return "".join(out)


def put(cell, v):
    if v is None:
        return
    if isinstance(v, tuple):
        cell.setFormula(v[1])
    elif isinstance(v, bool):
        cell.setFormula("=TRUE()" if v else "=FALSE()")
    elif isinstance(v, str):
        cell.setString(v)
    else:
        cell.setValue(v)


def data_token(v):
    if v is None:
        return None
    if isinstance(v, tuple) and v[0] == "text":
        return "s:"
    if isinstance(v, tuple):
        return "e:" + ("#N/A" if v[1] == "=NA()" else "#DIV/0!")
    return vectors.token(v)


def data_cells():
    cells = []
    for col, values in COLUMNS.items():
        for r, v in enumerate(values):
            cells.append(("%s%d" % (col, r + 1), v))
    for r, values in ROWS.items():
        for c, v in enumerate(values):
            cells.append(("%s%d" % (chr(ord("J") + c), r), v))
    for name, v in OTHER_SHEET_CELLS.items():
        cells.append((OTHER_SHEET + "!" + name, v))
    return cells


def written_tokens(value):
    if isinstance(value, tuple):
        return ["e:" + value[1]]
    if isinstance(value, list):
        rows, cols = len(value), len(value[0])
        return ["a:%dx%d" % (rows, cols)] + [vectors.token(x) for row in value for x in row]
    return [vectors.token(value)]


def cell_token(cell):
    kind = cell.FormulaResultType2  # 1 value, 2 text, 4 error
    if kind == 4 or cell.getError() != 0:
        text = cell.getString()
        return "e:" + text if text.startswith("#") else "e:*"
    if kind == 2:
        return "s:" + vectors.escape(cell.getString())
    return "n:" + repr(cell.getValue())


def set_array(sheet, col, row, rows, cols, formula):
    area = sheet.getCellRangeByPosition(col, row, col + cols - 1, row + rows - 1)
    area.setArrayFormula(formula)
    return area


def main():
    proc, ctx = vectors.calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    hidden = PropertyValue()
    hidden.Name = "Hidden"
    hidden.Value = True
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
    # As an imported xlsx workbook is set up.
    doc.Wildcards = True
    doc.RegularExpressions = False
    doc.MatchWholeCell = True
    doc.IgnoreCase = True
    doc.LookUpLabels = False
    sheet = doc.Sheets.getByIndex(0)
    doc.Sheets.insertNewByName(OTHER_SHEET, 1)
    second = doc.Sheets.getByName(OTHER_SHEET)
    for name, v in data_cells():
        where, name = (second, name.split("!")[1]) if "!" in name else (sheet, name)
        put(where.getCellRangeByName(name), v)
    # Pass 1: the size of every result, each formula entered as an array
    # formula (Excel evaluates every formula so).
    asked = []
    for i, case in enumerate(CASES):
        formula, calc = (case, case) if isinstance(case, str) else case
        asked.append((formula, calc))
        if isinstance(calc, tuple):
            continue
        body = to_calc(calc)[1:]
        set_array(sheet, 20, 20 + i, 1, 1, "=ROWS(%s)" % body)
        set_array(sheet, 21, 20 + i, 1, 1, "=COLUMNS(%s)" % body)
    doc.calculateAll()
    sizes = []
    for i, (formula, calc) in enumerate(asked):
        if isinstance(calc, tuple):
            sizes.append(None)
            continue
        r, c = sheet.getCellByPosition(20, 20 + i), sheet.getCellByPosition(21, 20 + i)
        if r.getError() or c.getError() or r.FormulaResultType2 != 1:
            sizes.append((1, 1))
        else:
            sizes.append((max(1, int(r.getValue())), max(1, int(c.getValue()))))
    # Pass 2: each formula over a block of its size, one below another.
    blocks = []
    row = 20
    for (formula, calc), size in zip(asked, sizes):
        if size is None:
            blocks.append(None)
            continue
        rows, cols = size
        set_array(sheet, 30, row, rows, cols, to_calc(calc))
        blocks.append((row, rows, cols))
        row += rows + 1
    doc.calculateAll()
    lines = ["# formula\tnote\texpected (written by scripts/gen-calc-lookup-vectors.py)"]
    for name, v in data_cells():
        if v is not None:
            lines.append("@%s\t%s" % (name, data_token(v)))
    for (formula, calc), block in zip(asked, blocks):
        note = ""
        if block is None:
            tokens = written_tokens(calc[1])
            note = "written: this Calc lacks the function"
        else:
            top, rows, cols = block
            cells = [cell_token(sheet.getCellByPosition(30 + c, top + r)) for r in range(rows) for c in range(cols)]
            tokens = cells if rows * cols == 1 else ["a:%dx%d" % (rows, cols)] + cells
            if calc != formula:
                note = "Calc: " + calc
        if formula in OVERRIDES:
            ours, reason = OVERRIDES[formula]
            note = "differs (Calc: %s): %s" % (" ".join(tokens), reason)
            tokens = written_tokens(ours)
        lines.append("\t".join([formula, note] + tokens))
    vectors.finish(doc, proc, lines, OUT, len(CASES))


if __name__ == "__main__":
    main()
