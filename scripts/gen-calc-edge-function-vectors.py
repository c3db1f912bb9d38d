#!/usr/bin/python3
"""Edge arguments of the date and time, text, financial and engineering
worksheet functions, computed once by LibreOffice Calc and written to
components/calc/tests/data/calc_edge_functions.tsv, which the tests read.

Run by hand with the Debian python (it needs python3-uno and libreoffice-calc):
    /usr/bin/python3 scripts/gen-calc-edge-function-vectors.py [--book BOOK.xlsx]

The script writes a spreadsheet package: a small block of data (an empty
cell, a number written as text, an error, a truth value, dates, a holiday
list with a blank, a weekend day and a repeat) and one formula per row in
column Z, stored without results. Calc opens that package headless,
through its Python bridge, recalculates it and its results are read back;
--book keeps the package. Without Calc, --write-book writes the same package
and --compare checks our engine's CSV of it (`kg-sheet convert BOOK.xlsx
OUT.csv`, the sheet's values) against the committed table:
tools/kg-sheet/tests/cli_xlsx_edge_functions.cmake runs both.

The table has the layout of calc_lookup.tsv: the data block ("@<cell>\\t<token>"
lines), then one line per formula: formula (Excel syntax), note, result
token. Tokens: n:<number>, s:<text> (\\t, \\n and \\\\ escaped, and
\\xHH for other control characters), b:TRUE/FALSE, e:<error literal>; e:*
accepts any error. Where Calc gave an error of its own kind (Err:5xx), the
error is the one this system's rules give (ERROR_OF_FUNCTION) and the note
names Calc's. Where this system deliberately differs from Calc
(it follows Excel), the expected value is this system's and the note says
"differs" and why (OVERRIDES below).
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_fixture import DECL, MAIN, REL, content_types, rels, write_package  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "calc", "tests", "data", "calc_edge_functions.tsv")

NA = ("error", "NA()")

# The data block: column A single values, column B a holiday list.
DATA = {
    "A2": "5",            # a number written as text
    "A3": NA,             # an error
    "A4": True,
    "A5": 45351,          # 29 February 2024
    "A6": "2024-03-15",   # a date written as text
    "A7": "abc",
    "A8": -1,
    "A9": 0.5,
    "A10": 1234.5678,
    "A11": "  x  y ",
    # Holidays: Friday 1 March 2024, Tuesday 5 March, a blank, Saturday
    # 2 March, Tuesday 5 March again.
    "B1": 45352, "B2": 45356, "B4": 45353, "B5": 45356,
    "B7": "x",            # a text that is no date (B1:B7 holds it)
    "C1": 45352, "C2": NA,  # a holiday list with an error
}

# Functions the package writes with the "_xlfn." prefix (added after 2007).
PREFIXED = {
    "DAYS", "ISOWEEKNUM", "UNICHAR", "UNICODE", "NUMBERVALUE",
    "CONCAT", "TEXTJOIN", "BITAND", "BITOR", "BITXOR", "BITLSHIFT", "BITRSHIFT", "ERF.PRECISE",
    "ERFC.PRECISE",
    "PDURATION", "RRI", "DECIMAL", "BASE",
}

DATE_TIME = [
    # DATE: carries, the 1900 leap day, limits, fractions, text numbers.
    "=DATE(2024,2,29)", "=DATE(2023,2,29)", "=DATE(1900,2,29)", "=DATE(1900,3,1)", "=DATE(1900,1,0)",
    "=DATE(1900,1,1)", "=DATE(99,12,31)", "=DATE(1899,12,31)", "=DATE(1900,0,1)", "=DATE(2024,13,1)",
    "=DATE(2024,0,0)", "=DATE(2024,-1,15)", "=DATE(2024,1,-1)", "=DATE(2024,2,30.9)", "=DATE(2024.9,1,1)",
    "=DATE(9999,12,31)", "=DATE(10000,1,1)", "=DATE(-1,1,1)", '=DATE("2024","3","1")', "=DATE(A2,1,1)",
    "=DATE(A3,1,1)", "=DATE(2024,A1,1)", '=DATE("x",1,1)', "=DATE(2024,1,1000)", "=DATE(1900,1,-1)",
    "=DATE(2024,1,100000000)", "=DATE(2024,1,100000001)", "=DATE(2024,1000000,1)", "=DATE(2024,1000001,1)",
    "=DATE(2024,-1000000,1)", "=DATE(9999,12,32)", "=DATE(1E+20,1,1)", "=DATE(2024,1,1.5E+15)",
    # TIME: wrapping, negative parts, fractions, limits.
    "=TIME(25,0,0)", "=TIME(0,-30,0)", "=TIME(1,-30,0)", "=TIME(0,0,86400)", "=TIME(23,59,59.9)",
    "=TIME(12.7,30.5,0)", "=TIME(32767,0,0)", "=TIME(32768,0,0)", "=TIME(-1,120,0)", "=TIME(0,0,-1)",
    '=TIME("6","0","0")', "=TIME(A1,A1,A1)",
    # Taking dates and times apart.
    "=YEAR(0)", "=MONTH(0)", "=DAY(0)", "=DAY(60)", "=MONTH(60)", "=DAY(61)", "=YEAR(2958465.9)",
    "=YEAR(2958466)", "=YEAR(-1)", "=DAY(A5)", '=YEAR("2024-03-15")', "=MONTH(A6)", "=YEAR(A1)",
    "=DAY(A7)", "=YEAR(A3)", "=YEAR(TRUE)", "=HOUR(0.999995)", "=HOUR(0.99999)", "=MINUTE(0.999988)",
    "=SECOND(0.5+0.4/86400)", "=SECOND(0.5+0.6/86400)", "=HOUR(1.75)", "=HOUR(-0.5)", '=HOUR("18:30")',
    '=MINUTE("6:45 PM")', '=SECOND("1:02:03")', "=MINUTE(A9)", "=HOUR(A1)",
    # WEEKDAY and week numbers.
    "=WEEKDAY(1)", "=WEEKDAY(1,2)", "=WEEKDAY(1,3)", "=WEEKDAY(1,16)", "=WEEKDAY(1,4)", "=WEEKDAY(1,18)",
    "=WEEKDAY(A5,11)", "=WEEKDAY(A5,12)", "=WEEKDAY(A5,13)", "=WEEKDAY(A5,14)", "=WEEKDAY(A5,15)",
    "=WEEKDAY(A5,17)", "=WEEKDAY(A5,1.9)", "=WEEKDAY(A5,0)", "=WEEKDAY(-1)", "=WEEKDAY(A1)",
    "=WEEKNUM(DATE(2021,1,3))", "=WEEKNUM(DATE(2021,1,3),2)", "=WEEKNUM(DATE(2024,12,31))",
    "=WEEKNUM(DATE(2024,12,31),21)", "=WEEKNUM(DATE(2023,1,1),11)", "=WEEKNUM(DATE(2023,1,2),12)",
    "=WEEKNUM(DATE(2023,1,7),16)", "=WEEKNUM(DATE(2023,1,7),17)", "=WEEKNUM(DATE(2023,6,15),3)",
    "=WEEKNUM(DATE(2023,6,15),21)", "=WEEKNUM(A5,15)", "=WEEKNUM(DATE(2022,1,1))",
    "=ISOWEEKNUM(DATE(2021,1,1))", "=ISOWEEKNUM(DATE(2024,12,31))", "=ISOWEEKNUM(DATE(2020,12,31))",
    "=ISOWEEKNUM(DATE(2027,1,3))", "=ISOWEEKNUM(DATE(2026,12,28))", "=ISOWEEKNUM(A5)", '=ISOWEEKNUM("2024-01-01")',
    "=ISOWEEKNUM(-1)",
    # Month arithmetic.
    "=EDATE(DATE(2024,1,31),1)", "=EDATE(DATE(2023,3,31),-1)", "=EDATE(DATE(2024,2,29),12)",
    "=EDATE(DATE(2024,2,29),48)", "=EDATE(DATE(2024,1,15),1.9)", "=EDATE(DATE(2024,1,15),-1.9)",
    "=EDATE(DATE(2024,1,15),0)", "=EDATE(DATE(2024,1,15),200001)", "=EDATE(DATE(1900,1,31),1)",
    "=EDATE(DATE(9999,12,1),1)", "=EDATE(DATE(1900,1,1),-1)", '=EDATE("2024-01-31","1")', "=EDATE(A5,A1)",
    "=EDATE(A3,1)", "=EDATE(-1,1)",
    "=EOMONTH(DATE(2024,1,15),1)", "=EOMONTH(DATE(2024,1,15),-1)", "=EOMONTH(DATE(2024,3,31),-1.5)",
    "=EOMONTH(DATE(2023,2,10),0)", "=EOMONTH(DATE(1900,1,15),1)", "=EOMONTH(DATE(9999,12,1),0)",
    "=EOMONTH(DATE(9999,12,1),1)", "=EOMONTH(A6,2)", "=EOMONTH(0,0)",
    # DATEDIF.
    '=DATEDIF(DATE(2020,1,31),DATE(2020,3,1),"M")', '=DATEDIF(DATE(2020,1,31),DATE(2020,3,1),"MD")',
    '=DATEDIF(DATE(2020,1,31),DATE(2020,3,1),"D")', '=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),"Y")',
    '=DATEDIF(DATE(2020,2,29),DATE(2021,2,28),"YD")', '=DATEDIF(DATE(2020,2,29),DATE(2024,2,29),"Y")',
    '=DATEDIF(DATE(2019,5,20),DATE(2024,3,10),"ym")', '=DATEDIF(DATE(2019,5,20),DATE(2024,3,10),"YM")',
    '=DATEDIF(DATE(2019,5,20),DATE(2024,3,10),"YD")', '=DATEDIF(DATE(2019,5,20),DATE(2024,3,10),"MD")',
    '=DATEDIF(DATE(2024,3,10),DATE(2019,5,20),"D")', '=DATEDIF(DATE(2024,1,1),DATE(2024,1,1),"D")',
    '=DATEDIF(DATE(2024,1,1),DATE(2024,12,31),"X")', '=DATEDIF(DATE(2024,1,1),DATE(2024,12,31),"")',
    '=DATEDIF(DATE(2024,1,1),DATE(2024,12,31),"YY")', '=DATEDIF(DATE(2023,12,31),DATE(2024,1,30),"MD")',
    '=DATEDIF(DATE(2023,3,31),DATE(2024,3,1),"YD")', '=DATEDIF(1.9,2.1,"D")', '=DATEDIF(A5,A6,"D")',
    '=DATEDIF(A5,A3,"D")', '=DATEDIF(DATE(2000,1,1),DATE(2024,2,29),"Y")',
    # Reading dates and times from text.
    '=DATEVALUE("2024-03-15")', '=DATEVALUE("3/15/2024")', '=DATEVALUE("15-Mar-2024")',
    '=DATEVALUE("3/15/2024 18:00")', '=DATEVALUE("18:00")', '=DATEVALUE("45000")', "=DATEVALUE(45000)",
    '=DATEVALUE("2/29/2023")', '=DATEVALUE("")', "=DATEVALUE(A1)", "=DATEVALUE(A3)", '=DATEVALUE("x")',
    '=DATEVALUE("12/31/9999")', '=DATEVALUE("1/1/1900")',
    '=TIMEVALUE("18:30")', '=TIMEVALUE("6:30 PM")', '=TIMEVALUE("12:00 AM")', '=TIMEVALUE("3/15/2024")',
    '=TIMEVALUE("3/15/2024 6:00")', '=TIMEVALUE("25:00:00")', '=TIMEVALUE("1:02:03")', '=TIMEVALUE("0.5")',
    "=TIMEVALUE(0.5)", '=TIMEVALUE("x")',
    # Day counts.
    "=DAYS(DATE(2024,3,1),DATE(2024,2,1))", "=DAYS(DATE(2024,2,1),DATE(2024,3,1))", "=DAYS(A5,A6)",
    '=DAYS("2024-03-15","2024-01-01")', "=DAYS(10.9,1.9)", "=DAYS(A3,1)", "=DAYS(A1,A1)", "=DAYS(-1,0)",
    "=DAYS360(DATE(2024,2,29),DATE(2024,3,31))", "=DAYS360(DATE(2024,2,29),DATE(2024,3,31),TRUE)",
    "=DAYS360(DATE(2024,1,31),DATE(2024,3,31))", "=DAYS360(DATE(2024,1,31),DATE(2024,3,31),TRUE)",
    "=DAYS360(DATE(2023,2,28),DATE(2023,3,31))", "=DAYS360(DATE(2024,2,28),DATE(2024,3,31))",
    "=DAYS360(DATE(2024,3,31),DATE(2024,1,31))", "=DAYS360(DATE(2024,1,30),DATE(2024,2,29))",
    "=DAYS360(DATE(2024,5,30),DATE(2024,5,31))", "=DAYS360(DATE(2024,5,29),DATE(2024,5,31))",
    "=DAYS360(DATE(2023,2,28),DATE(2024,2,29))", "=DAYS360(A5,A6,1)", '=DAYS360(A5,A6,"x")',
    # Working days.
    "=NETWORKDAYS(DATE(2024,1,1),DATE(2024,1,5))", "=NETWORKDAYS(DATE(2024,1,5),DATE(2024,1,1))",
    "=NETWORKDAYS(DATE(2024,1,6),DATE(2024,1,7))", "=NETWORKDAYS(DATE(2024,2,26),DATE(2024,3,8),B1:B5)",
    "=NETWORKDAYS(DATE(2024,2,26),DATE(2024,3,8),B1:B7)", "=NETWORKDAYS(DATE(2024,2,26),DATE(2024,3,8),C1:C2)",
    "=NETWORKDAYS(DATE(2024,1,1),DATE(2024,12,31))", "=NETWORKDAYS(A5,A5)", "=NETWORKDAYS(A5,A6,A5)",
    "=NETWORKDAYS(1.5,10.5)", "=NETWORKDAYS(-1,10)", "=NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,1),B1)",
    "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),11)", '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"0000011")',
    '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"1111111")', '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"000001")',
    '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"0000021")', "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),8)",
    "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),0)", "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,31),7)",
    "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,31),17)", "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,31),2.5)",
    "=NETWORKDAYS.INTL(DATE(2024,2,26),DATE(2024,3,8),1,B1:B5)", "=NETWORKDAYS.INTL(DATE(2024,2,26),DATE(2024,3,8),,B1:B5)",
    '=NETWORKDAYS.INTL(DATE(2024,3,8),DATE(2024,2,26),"1000001",B1:B5)', "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),A1)",
    "=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),A3)",
    "=WORKDAY(DATE(2024,3,8),1)", "=WORKDAY(DATE(2024,3,4),-1)", "=WORKDAY(DATE(2024,3,2),0)",
    "=WORKDAY(DATE(2024,2,29),1,B1:B5)", "=WORKDAY(DATE(2024,3,4),5,B1:B5)", "=WORKDAY(DATE(2024,3,11),-5,B1:B5)",
    "=WORKDAY(DATE(2024,3,2),1)", "=WORKDAY(DATE(2024,3,3),-1)", "=WORKDAY(DATE(2024,1,1),260)",
    "=WORKDAY(DATE(2024,1,1),-260)", "=WORKDAY(DATE(2024,1,1),2.9)", "=WORKDAY(DATE(2024,1,1),-2.9)",
    "=WORKDAY(DATE(2024,1,1),10000001)", "=WORKDAY(2958465,1)", "=WORKDAY(1,-1)", "=WORKDAY(A5,1,B1:B7)",
    "=WORKDAY(A5,A1)", '=WORKDAY(A5,"3")',
    "=WORKDAY.INTL(DATE(2024,3,8),1,7)", "=WORKDAY.INTL(DATE(2024,3,8),1,11)", '=WORKDAY.INTL(DATE(2024,3,8),1,"0000110")',
    '=WORKDAY.INTL(DATE(2024,3,8),3,"1111111")', "=WORKDAY.INTL(DATE(2024,3,8),3,99)", "=WORKDAY.INTL(DATE(2024,2,29),2,1,B1:B5)",
    "=WORKDAY.INTL(DATE(2024,3,4),-3,16,B1:B5)", "=WORKDAY.INTL(DATE(2024,3,4),10,,B1:B5)",
    # Year fractions, bases 0 to 4 and outside.
    "=YEARFRAC(DATE(2024,1,1),DATE(2024,7,1),1)", "=YEARFRAC(DATE(2023,1,31),DATE(2023,3,31))",
    "=YEARFRAC(DATE(2023,3,31),DATE(2023,1,31))", "=YEARFRAC(DATE(2023,1,1),DATE(2023,12,31),5)",
    "=YEARFRAC(DATE(2023,1,1),DATE(2023,12,31),-1)", "=YEARFRAC(DATE(2023,3,1),DATE(2024,2,29),1)",
    "=YEARFRAC(DATE(2023,1,1),DATE(2024,1,1),1)", "=YEARFRAC(DATE(2023,6,1),DATE(2025,6,1),1)",
    "=YEARFRAC(DATE(2024,2,29),DATE(2025,2,28),1)", "=YEARFRAC(DATE(2024,2,29),DATE(2025,2,28),0)",
    "=YEARFRAC(DATE(2024,2,29),DATE(2025,2,28),4)", "=YEARFRAC(DATE(2023,2,28),DATE(2024,2,29),0)",
    "=YEARFRAC(DATE(2023,2,28),DATE(2024,2,29),4)", "=YEARFRAC(DATE(2023,1,30),DATE(2023,3,31),0)",
    "=YEARFRAC(DATE(2023,1,30),DATE(2023,3,31),4)", "=YEARFRAC(DATE(2023,1,1),DATE(2023,12,31),2)",
    "=YEARFRAC(DATE(2023,1,1),DATE(2023,12,31),3)", "=YEARFRAC(DATE(2000,1,1),DATE(2024,6,30),1)",
    "=YEARFRAC(DATE(2024,1,1),DATE(2024,1,1),1)", "=YEARFRAC(DATE(2024,1,1),DATE(2024,12,31),1.9)",
    '=YEARFRAC(A5,A6,"1")', "=YEARFRAC(A5,A6,A1)", "=YEARFRAC(A5,A3)", "=YEARFRAC(DATE(2024,1,31),DATE(2024,2,29),0)",
    "=YEARFRAC(DATE(2022,12,15),DATE(2024,1,15),1)", "=YEARFRAC(DATE(2023,12,31),DATE(2024,12,31),1)",
    "=YEARFRAC(DATE(2024,3,1),DATE(2025,3,1),1)", "=YEARFRAC(DATE(2023,2,28),DATE(2024,2,28),1)",
    "=YEARFRAC(DATE(2024,1,15),DATE(2025,1,14),1)", "=YEARFRAC(DATE(2020,2,29),DATE(2024,2,29),1)",
    "=YEARFRAC(DATE(2023,2,28),DATE(2023,3,31),0)", "=YEARFRAC(DATE(2024,2,29),DATE(2024,3,31),0)",
    "=YEARFRAC(DATE(2023,8,31),DATE(2024,2,29),0)", "=YEARFRAC(DATE(2024,2,29),DATE(2028,2,29),0)",
    "=YEARFRAC(DATE(9999,1,1),DATE(9999,12,31),1)", "=YEARFRAC(DATE(9998,6,1),DATE(9999,12,31),1)",
    # More date texts, week boundaries and spans.
    '=DATEVALUE("March 15, 2024")', '=DATEVALUE("15 March 2024")', '=DATEVALUE("2024/03/15")',
    '=DATEVALUE("Mar-2024")', '=DATEVALUE("  2024-03-15  ")', '=DATEVALUE("13/15/2024")',
    '=DATEVALUE("2024-02-30")', '=DATEVALUE("1/1/29")', '=DATEVALUE("1/1/30")', '=TIMEVALUE("23:59:59.5")',
    '=TIMEVALUE("12:00 PM")', '=TIMEVALUE("0:60")', '=TIMEVALUE("2024-03-15 06:30")',
    "=ISOWEEKNUM(DATE(2016,1,3))", "=ISOWEEKNUM(DATE(2015,12,31))", "=ISOWEEKNUM(DATE(2018,12,31))",
    "=ISOWEEKNUM(DATE(2010,1,3))", "=ISOWEEKNUM(DATE(2009,12,31))", "=WEEKNUM(DATE(2016,1,3),21)",
    "=WEEKNUM(DATE(2017,1,1),2)", "=WEEKNUM(DATE(2017,12,31),1)", "=WEEKNUM(DATE(2017,12,31),2)",
    "=WEEKNUM(DATE(2024,3,2),16)", "=WEEKNUM(DATE(2024,3,3),17)", "=WEEKNUM(1)", "=WEEKNUM(0)",
    '=DATEDIF(DATE(2023,1,31),DATE(2023,3,1),"MD")', '=DATEDIF(DATE(2023,1,31),DATE(2023,3,1),"M")',
    '=DATEDIF(DATE(2024,1,31),DATE(2024,2,29),"MD")', '=DATEDIF(DATE(2023,5,31),DATE(2023,6,30),"MD")',
    '=DATEDIF(DATE(2023,12,15),DATE(2024,1,10),"YD")', '=DATEDIF(DATE(2021,2,28),DATE(2024,2,29),"YD")',
    '=DATEDIF(DATE(2024,2,29),DATE(2025,3,1),"YD")', '=DATEDIF(DATE(2024,2,29),DATE(2025,3,1),"Y")',
    '=DATEDIF(0,60,"D")', '=DATEDIF(59,61,"MD")',
    "=DAYS360(DATE(2023,2,28),DATE(2023,2,28))", "=DAYS360(DATE(2024,1,31),DATE(2024,2,29))",
    "=DAYS360(DATE(2024,3,31),DATE(2024,3,30))", "=DAYS360(DATE(2024,3,31),DATE(2024,3,30),TRUE)",
    "=DAYS360(DATE(2024,2,29),DATE(2025,2,28))", "=DAYS360(DATE(2024,2,29),DATE(2025,2,28),TRUE)",
    "=NETWORKDAYS(DATE(2024,3,8),DATE(2024,2,26),B1:B5)", "=NETWORKDAYS(DATE(2024,3,2),DATE(2024,3,3))",
    "=NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,4),DATE(2024,3,1))", '=NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,4),"2024-03-04")',
    '=NETWORKDAYS.INTL(DATE(2024,3,1),DATE(2024,3,31),"1010101")', '=NETWORKDAYS.INTL(DATE(2024,3,1),DATE(2024,3,31),"0000000")',
    "=WORKDAY(DATE(2024,3,1),-1,B1:B5)", "=WORKDAY(DATE(2024,3,6),-3,B1:B5)", "=WORKDAY(DATE(2024,3,1),1,DATE(2024,3,4))",
    '=WORKDAY.INTL(DATE(2024,3,1),5,"0000000")', '=WORKDAY.INTL(DATE(2024,3,1),-5,"0000000")',
    '=WORKDAY.INTL(DATE(2024,3,1),2,"1010101")', "=WORKDAY.INTL(DATE(2024,3,1),-2,11,B1:B5)",
]

TEXT = [
    # Slicing past the end, zero and negative lengths, fractional counts.
    '=MID("abc",4,1)', '=MID("abc",5,1)', '=MID("abc",2,100)', '=MID("abc",0,1)', '=MID("abc",1,0)',
    '=MID("abc",1,-1)', '=MID("abcdef",2.9,2.9)', '=MID(A1,1,1)', '=MID(12345,2,3)', '=MID(TRUE,2,2)',
    '=MID(A3,1,1)', '=MID("abc","2","1")', '=MID("abc",A1,1)',
    '=LEFT("abc",0)', '=LEFT("abc",5)', '=LEFT("abc",-1)', '=LEFT("abc")', '=LEFT("abc",1.9)', '=LEFT(1234.5,3)',
    '=RIGHT("abc",0)', '=RIGHT("abc",5)', '=RIGHT("abc",-1)', '=RIGHT("abc")', '=RIGHT(-12.5,2)', '=RIGHT(A4,2)',
    '=LEN("")', '=LEN(A1)', '=LEN(1/3)', '=LEN(TRUE)', '=LEN(A3)', '=LEN("héllo")', '=LEN(1E+20)', '=LEN(-0.000001)',
    # REPLACE past the end.
    '=REPLACE("abc",5,1,"x")', '=REPLACE("abc",4,0,"x")', '=REPLACE("abc",1,0,"x")', '=REPLACE("abc",0,1,"x")',
    '=REPLACE("abc",2,-1,"x")', '=REPLACE("abcdef",2,100,"")', '=REPLACE("abc",2.7,1.7,"x")', '=REPLACE(12345,2,2,9)',
    '=REPLACE("abc",2,1,A1)', '=REPLACE(A3,1,1,"x")',
    # SUBSTITUTE with instances.
    '=SUBSTITUTE("aaa","a","b",2)', '=SUBSTITUTE("aaa","a","b",4)', '=SUBSTITUTE("aaa","a","b",0)',
    '=SUBSTITUTE("aaa","a","b",-1)', '=SUBSTITUTE("aaa","a","b",1.9)', '=SUBSTITUTE("aaaa","aa","b")',
    '=SUBSTITUTE("aaaa","aa","b",2)', '=SUBSTITUTE("abc","","x")', '=SUBSTITUTE("abc","b","")',
    '=SUBSTITUTE("","a","b")', '=SUBSTITUTE("Abc","a","x")', '=SUBSTITUTE(1212,1,3)', '=SUBSTITUTE("abc","b",A3)',
    '=SUBSTITUTE("abab","ab","x","2")',
    # Repeats, finds, searches.
    '=REPT("ab",0)', '=REPT("ab",2.9)', '=REPT("ab",-1)', '=REPT("",5)', '=REPT(1,3)',
    '=FIND("","abc")', '=FIND("","abc",3)', '=FIND("","abc",4)', '=FIND("","abc",5)', '=FIND("c","abc",0)',
    '=FIND("B","abc")', '=FIND("b","abcb",2.9)', '=FIND(1,12341)', '=SEARCH("B","abc")', '=SEARCH("?c","abc")',
    '=SEARCH("*","abc")', '=SEARCH("~*","a*c")', '=SEARCH("","abc",2)', '=SEARCH("x","abc")', '=SEARCH("a","abc",4)',
    # Case, trimming, cleaning.
    '=PROPER("hello WORLD 2nd-place o\'neil")', '=PROPER("élan vital")', '=PROPER(A1)', '=UPPER("straße")',
    '=LOWER("ÀÉÎ")', '=TRIM(A11)', '=TRIM("  a   b  ")', '=TRIM("")', '=TRIM(123)',
    '=CLEAN("a"&CHAR(7)&"b"&CHAR(31)&"c")', '=CLEAN("a"&CHAR(127)&"b")', '=CLEAN("a"&CHAR(10)&"b")',
    '=CLEAN(CHAR(9)&"x"&CHAR(13))', '=CLEAN(A3)',
    # Character codes.
    '=CHAR(65.9)', "=CHAR(0)", "=CHAR(256)", "=CHAR(1)", "=CHAR(255)", '=CHAR("66")', "=CHAR(A1)",
    '=CODE("")', '=CODE("ABC")', "=CODE(1)", "=CODE(A4)", '=CODE(" ")',
    "=UNICHAR(0)", "=UNICHAR(1)", "=UNICHAR(65.5)", "=UNICHAR(55296)", "=UNICHAR(57343)", "=UNICHAR(1114111)",
    "=UNICODE(UNICHAR(1114111))", "=UNICHAR(1114112)", "=UNICHAR(-1)", '=UNICHAR("960")', "=UNICHAR(A1)",
    '=UNICODE("")', '=UNICODE("€uro")', "=UNICODE(UNICHAR(128512))", "=UNICODE(9)", "=UNICODE(A3)",
    # Numbers written as text and back.
    '=VALUE("1,234.5")', '=VALUE("  12  ")', '=VALUE("12%")', '=VALUE("$1,000")', '=VALUE("(5)")',
    '=VALUE("1e3")', '=VALUE("-1.5E-2")', '=VALUE("")', "=VALUE(A1)", "=VALUE(A4)", '=VALUE("abc")',
    '=VALUE("2024-03-15")', '=VALUE("18:30")', '=VALUE("1 1/2")', '=VALUE("+5")', '=VALUE("5-")',
    '=VALUE("1.234,5")', '=VALUE("0x1A")', "=VALUE(A2)", "=VALUE(12)",
    '=NUMBERVALUE("1.234,5",",",".")', '=NUMBERVALUE("1.234,5",",")', '=NUMBERVALUE("12,5%%",",",".")',
    '=NUMBERVALUE(" 1 2 3 ")', '=NUMBERVALUE("   ")', '=NUMBERVALUE("1,5.3",",",".")', '=NUMBERVALUE("1e2")',
    '=NUMBERVALUE("5",",",",")', '=NUMBERVALUE("1.5","")', '=NUMBERVALUE(A1)', '=NUMBERVALUE("abc")',
    # Fixed and currency texts.
    "=FIXED(1234.567)", "=FIXED(1234.567,1,TRUE)", "=FIXED(1234.567,-2)", "=FIXED(-0.001)", "=FIXED(1,128)",
    "=LEN(FIXED(1,127))", "=FIXED(1E+300)", "=FIXED(2.675,2)", "=FIXED(-1234.5,0)", "=FIXED(0.5,0)",
    "=FIXED(1.5,0)", "=FIXED(2.5,0)", "=FIXED(-2.5,0)", "=FIXED(1234.567,-5)", "=FIXED(1234.567,2.9)",
    '=FIXED("1234.5",1)', "=FIXED(A1)", "=FIXED(A10,2,A4)", "=FIXED(123456789.123,3)", "=FIXED(1E+15,0)",
    "=DOLLAR(-1234.567)", "=DOLLAR(0.5,0)", "=DOLLAR(1234.567,-2)", "=DOLLAR(0.125,2)", "=DOLLAR(-0.001)",
    "=DOLLAR(1,128)", "=DOLLAR(A10)", '=DOLLAR("12")',
    # TEXT with formats.
    '=TEXT(0,"0.00")', '=TEXT(-0.004,"0.00")', '=TEXT(1E+15,"0")', '=TEXT(123.456,"00000.0")',
    '=TEXT(1234567.891,"#,##0.000")', '=TEXT(0.5,"0%")', '=TEXT(1,"0.0%")', '=TEXT(0.1234,"0.00%")',
    '=TEXT(45351,"yyyy-mm-dd")', '=TEXT(45351,"d mmmm yyyy")', '=TEXT(45351,"ddd dd")', '=TEXT(60,"yyyy-mm-dd")',
    '=TEXT(0.75,"hh:mm")', '=TEXT(1.75,"[h]:mm")', '=TEXT(0.0006944444,"[mm]:ss")', '=TEXT(-1,"0.0;(0.0)")',
    '=TEXT(1234.5,"0.00E+00")', '=TEXT(0.0001234,"0.0E+0")', '=TEXT("abc","0")', '=TEXT(A1,"0.00")',
    '=TEXT(A3,"0")', '=TEXT(TRUE,"0")', '=TEXT(12.5,"")', '=TEXT(1234.5,"#")', '=TEXT(0.25,"# ??/??")',
    '=TEXT(3.75,"# ?/4")', '=TEXT(-3,"0;0;zero")', '=TEXT(0,"0;-0;""nil""")', '=TEXT(5,"@")', '=TEXT("5","0.00")',
    '=TEXT(1234,"$#,##0")', '=TEXT(0.999,"0.0")', '=TEXT(45351.5,"m/d/yy h:mm AM/PM")',
    # Joining.
    '=CONCATENATE("a",A1,"b",1.5,TRUE)', '=CONCATENATE(A3,"x")', '=CONCAT(B1:B5)', '=CONCAT("a",A2:A4)',
    '=TEXTJOIN("-",TRUE,"a","","b",A1)', '=TEXTJOIN("-",FALSE,"a","","b",A1)', '=TEXTJOIN(",",TRUE,B1:B7)',
    '=TEXTJOIN("",TRUE)', '=TEXTJOIN(A1,TRUE,"a","b")',
    '=EXACT("a","A")', '=EXACT(1,"1")', '=EXACT(A1,"")', '=T(A2)', "=T(1)", "=T(A3)",
    # Limits: 32,767 characters, huge counts and starts.
    '=LEN(REPT("ab",16383))', '=REPT("ab",16384)', '=LEN(REPT("x",32767))', '=REPT("x",32768)', '=LEFT("abc",1E+10)',
    '=RIGHT("abc",1E+10)', '=MID("abc",1E+10,1)', '=MID("abc",2,1E+10)', '=LEN(REPLACE(REPT("x",32767),1,0,"y"))',
    '=LEN(SUBSTITUTE(REPT("a",20000),"a","bb"))', '=LEN(CONCATENATE(REPT("x",32767),"y"))', '=LEN(REPT("x",32767)&"y")',
    '=LEN(TEXTJOIN(",",TRUE,REPT("x",20000),REPT("y",20000)))', '=FIND("y",REPT("x",32766)&"y")', '=SEARCH("Y",REPT("x",32766)&"y",32767)',
    '=LEN(FIXED(1E+299,0))', '=LEN(DOLLAR(1E+299,-300))', '=CHAR(1E+300)', '=UNICHAR(1E+300)', '=CODE(REPT("é",3))',
        # Characters outside the basic plane, and combining marks.
    '=LEN(UNICHAR(128512)&"a")', '=MID(UNICHAR(128512)&"ab",2,1)', '=LEFT(UNICHAR(128512)&"ab",1)=UNICHAR(128512)',
    '=RIGHT("a"&UNICHAR(769),1)=UNICHAR(769)', '=FIND("b",UNICHAR(128512)&"ab")', '=REPLACE(UNICHAR(128512)&"ab",2,1,"x")',
    '=UPPER("ǆ")', '=LOWER("ΣΑΣ")', '=PROPER("ǆa")', '=PROPER("ÉCOLE d\'été")',
    # More number formats.
    '=TEXT(1234567,"0.0,,")', '=TEXT(1234567,"#,##0,,""M""")', '=TEXT(-1234.5,"#,##0.00_);(#,##0.00)")',
    '=TEXT(999,"[<1000]0;0.0,""K""")', '=TEXT(1500,"[<1000]0;0.0,""K""")', '=TEXT(0.5,"h:m")',
    '=TEXT(0.75,"h AM/PM")', '=TEXT(0.75,"h:mm A/P")', '=TEXT(1.5,"[s]")', '=TEXT(0.0416666666667,"[m]")',
    '=TEXT(3.125,"# ?/8")', '=TEXT(0.3333333,"?/?")', '=TEXT(2.5,"0 0/0")', '=TEXT(-0.5,"# ?/?")',
    '=TEXT(1234.5,"0.00E+0")', '=TEXT(0.00001234,"##0.0E+0")', '=TEXT(12345,"##0.0E+0")', '=TEXT(1,"0.00E-00")',
    '=TEXT(45351,"yy-m-d")', '=TEXT(45351,"mmmmm")', '=TEXT(45351,"dddd, mmmm d")', '=TEXT(45351.999999,"yyyy-mm-dd hh:mm:ss")',
    '=TEXT(45351.25,"mm/dd hh:mm")', '=TEXT(0.5,"ss.00")', '=TEXT(0.123456,"[h]:mm:ss.000")', '=TEXT(1E+100,"0")',
    '=TEXT(0.1,"0.00000000000000000000")', '=TEXT(123,"0000000000")', '=TEXT(-0,"0.0")', '=TEXT(5,"\\0")',
    '=TEXT(1234.5,"#,###")', '=TEXT(0,"#,###")', '=TEXT(0.5,"#.##")', '=TEXT(12,"*-0")', '=TEXT(12,"_(0_)")',
    '=TEXT(42,"""n=""0")', '=TEXT(-42,"0;[Red]0")', '=TEXT(1,"General")', '=TEXT(1E-20,"General")',
    '=TEXT(123456789012345,"General")', '=TEXT(0.000123456789,"General")',
    '=FIXED(-0.5,0)', "=FIXED(12345.6789,-1,TRUE)", "=FIXED(0.000001,10)", "=FIXED(1E+21,0)", "=DOLLAR(1234.5,-1)",
    "=DOLLAR(-0.5,0)", '=VALUE("1.5E+308")', '=VALUE("1E+309")', '=VALUE("-0")', '=VALUE(" 1 234 ")', '=VALUE(".5")',
    '=VALUE("5.")', '=VALUE("1,23")', '=VALUE("12:30:45.5")', '=VALUE("(1,234.50)")', '=VALUE("50%%")',
    '=NUMBERVALUE("1.5E+3")', '=NUMBERVALUE("(5)")', '=NUMBERVALUE("$5")', '=NUMBERVALUE("5%%%")', '=NUMBERVALUE("1,2,3")',
]

FINANCIAL = [
    # Payments: zero rate, due at start, sign and type edges.
    "=PMT(0,12,1200)", "=PMT(0,12,1200,0,1)", "=PMT(0.05/12,0,1000)", "=PMT(-0.01,12,1000)", "=PMT(0.05,12,0,1000)",
    "=PMT(0.05,12,1000,0,2)", "=PMT(0.05,12,1000,0,0.5)", "=PMT(0.05,12,1000,0,-1)", '=PMT("0.05",12,1000)',
    "=PMT(0.05,12,A1)", "=PMT(0.05,-12,1000)", "=PMT(-1,12,1000)",
    # Tiny rates: (1 + r)^n - 1 must keep the rate's digits.
    "=PMT(1E-10,12,1000)", "=PMT(1E-7,360,100000,0,1)", "=FV(1E-10,12,-100)", "=PV(1E-9,120,-100,0,1)",
    "=IPMT(1E-9,5,12,1000)", "=PPMT(1E-9,5,12,1000)", "=CUMIPMT(1E-9,12,1000,1,12,0)",
    "=RATE(12,-83.33333338750002,1000)",
    "=PMT(1E-17,12,1000)", "=PV(1E-17,12,100)", "=FV(1E-17,12,-100,-1000)", "=IPMT(1E-17,2,12,1000)",
        "=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,100,100,2,0)", "=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,20,100,2,0)",
    "=YIELD(DATE(2024,2,29),DATE(2034,2,28),0,60,100,1,1)", "=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,300,100,4,0)",
    "=IRR({-100,50,50.0000001})", "=IRR({-100,0,0,0,0,0,0,0,0,101})", "=IRR({-1E+15,1E+15,1})", "=IRR({-100,60,60},-0.99)",
    "=XIRR({-100,100.0000001},{45000,45365})", "=XIRR({-100,200},{45000,45001})", "=RATE(360,-1000,100000,0,0,-0.5)",
    "=RATE(1000000,-1,100)", "=RATE(12,-100,1000,0,1,10)", "=YIELDMAT(DATE(2024,3,15),DATE(2034,11,3),DATE(2023,11,8),0.0625,80,1)",
    "=ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,0)",
        "=NPER(1E-10,-100,1000)", "=NPER(1E-9,-100,1000,0,1)", "=NPER(-1E-10,-100,1000)", "=PDURATION(1E-10,1000,1000.001)",
    "=RRI(96,10000,10000.0001)", "=RRI(1,1,1.000000001)", "=EFFECT(1E-9,12)", "=NOMINAL(1E-9,12)", "=EFFECT(1E-12,365)",
    "=IPMT(0.1/12,1,36,8000)", "=IPMT(0.1/12,1,36,8000,0,1)", "=IPMT(0.1/12,36,36,8000)", "=IPMT(0.1/12,0,36,8000)",
    "=IPMT(0.1/12,37,36,8000)", "=IPMT(0.1/12,1.5,36,8000)", "=IPMT(0,3,36,8000)", "=IPMT(0.1/12,2,36,8000,1000,1)",
    "=PPMT(0.1/12,1,24,2000)", "=PPMT(0.1/12,24,24,2000,0,1)", "=PPMT(0.1/12,25,24,2000)", "=PPMT(0,5,10,1000)",
    "=FV(0.06/12,10,-200,-500,1)", "=FV(0,10,-200,-500)", "=FV(-0.5,10,-200)", "=FV(0.06,0,-200,-500)",
    "=PV(0.08/12,240,500)", "=PV(0,12,100)", "=PV(0.08,12,100,1000,1)", "=PV(0.08,0,100)",
    "=NPER(0.12/12,-100,-1000,10000,1)", "=NPER(0,-100,1000)", "=NPER(0.01,-10,1000)", "=NPER(0.01,0,1000)",
    "=NPER(0,0,1000)", "=NPER(0.01,100,1000)", "=NPER(0.01,-100,1000,0,1)",
    "=RATE(48,-200,8000)", "=RATE(48,-200,8000,0,1)", "=RATE(10,-100,1000)", "=RATE(10,100,1000)",
    "=RATE(12,0,-1000,2000)", "=RATE(0,-200,8000)", "=RATE(48,-200,8000,0,0,0.5)",
    "=CUMIPMT(0.09/12,360,125000,13,24,0)", "=CUMIPMT(0.09/12,360,125000,1,1,0)", "=CUMIPMT(0.09/12,360,125000,1,1,1)",
    "=CUMIPMT(0.09/12,360,125000,24,13,0)", "=CUMIPMT(0.09/12,360,125000,0,1,0)", "=CUMIPMT(0.09/12,360,125000,1,361,0)",
    "=CUMIPMT(0.09/12,360,125000,1,2,2)", "=CUMIPMT(0,360,125000,1,2,0)", "=CUMIPMT(0.09/12,360,-125000,1,2,0)",
    "=CUMIPMT(0.09/12,360.5,125000,1,2,0)", "=CUMIPMT(0.09/12,360,125000,1.5,2.5,0)",
    "=CUMPRINC(0.09/12,360,125000,13,24,0)", "=CUMPRINC(0.09/12,360,125000,1,1,1)", "=CUMPRINC(0.09/12,360,125000,360,360,0)",
    # Depreciation.
    "=SLN(30000,7500,10)", "=SLN(30000,7500,0)", "=SLN(30000,40000,10)", "=SLN(30000,7500,-10)",
    "=SYD(30000,7500,10,1)", "=SYD(30000,7500,10,10)", "=SYD(30000,7500,10,11)", "=SYD(30000,7500,10,0)",
    "=SYD(30000,7500,10,1.5)", "=SYD(30000,7500,0,1)",
    "=DB(1000000,100000,6,1,7)", "=DB(1000000,100000,6,7,7)", "=DB(1000000,100000,6,8,7)", "=DB(1000000,100000,6,1)",
    "=DB(1000000,100000,6,6)", "=DB(1000000,100000,6,1,12.5)", "=DB(1000000,0,6,1)", "=DB(1000000,100000,6,0)",
    "=DB(1000000,100000,6,1,13)", "=DB(1000000,2000000,6,1)", "=DB(1000000,100000,6.5,2)",
    "=DDB(2400,300,10,1)", "=DDB(2400,300,10,10)", "=DDB(2400,300,10,1,1.5)", "=DDB(2400,300,10,11)",
    "=DDB(2400,300,10,0)", "=DDB(2400,300,10,1,0)", "=DDB(2400,300,10,2.5)", "=DDB(2400,3000,10,1)",
    "=DDB(2400,0,1,1)", "=DDB(2400,0,1,1,3)",
    "=VDB(2400,300,10,0,1)", "=VDB(2400,300,10,0,0.875,1.5)", "=VDB(2400,300,10,6,10,2,TRUE)",
    "=VDB(2400,300,10,6,10,2,FALSE)", "=VDB(2400,300,10,3,2)", "=VDB(2400,300,10,0,11)", "=VDB(2400,300,10,0,10)",
    "=VDB(2400,300,10,1.5,3.5)", "=VDB(2400,300,0,0,1)", "=VDB(2400,3000,10,0,1)",
    # Securities and coupons over awkward days (ends of months, leap days).
    "=ACCRINT(DATE(2008,3,1),DATE(2008,8,31),DATE(2008,5,1),0.1,1000,2,0)",
    "=ACCRINT(DATE(2008,3,1),DATE(2008,8,31),DATE(2008,5,1),0.1,1000,2,0,FALSE)",
    "=ACCRINT(DATE(2024,2,29),DATE(2024,8,31),DATE(2024,5,31),0.05,1000,4,1)",
    "=ACCRINT(DATE(2024,2,29),DATE(2024,8,31),DATE(2024,5,31),0.05,1000,3,1)",
    "=ACCRINT(DATE(2024,5,1),DATE(2024,8,31),DATE(2024,3,1),0.05,1000,2,1)",
    "=ACCRINT(DATE(2024,1,1),DATE(2024,7,1),DATE(2024,3,1),0,1000,2,0)",
    "=ACCRINT(DATE(2024,1,1),DATE(2024,7,1),DATE(2024,3,1),0.05,1000,2,5)",
    "=PRICE(DATE(2008,2,15),DATE(2017,11,15),0.0575,0.065,100,2,0)",
    "=PRICE(DATE(2024,2,29),DATE(2034,2,28),0.05,0.06,100,2,1)", "=PRICE(DATE(2024,2,29),DATE(2034,2,28),0.05,0.06,100,4,3)",
    "=PRICE(DATE(2024,2,29),DATE(2024,5,31),0.05,0.06,100,1,2)", "=PRICE(DATE(2024,1,31),DATE(2030,8,31),0.05,0.06,100,2,4)",
    "=PRICE(DATE(2024,1,31),DATE(2030,8,31),-0.05,0.06,100,2,0)", "=PRICE(DATE(2024,1,31),DATE(2024,1,31),0.05,0.06,100,2,0)",
    "=YIELD(DATE(2008,2,15),DATE(2016,11,15),0.0575,95.04287,100,2,0)",
    "=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,92.5,100,2,1)", "=YIELD(DATE(2024,2,29),DATE(2024,5,31),0.05,99.5,100,1,2)",
    "=YIELD(DATE(2024,1,31),DATE(2030,8,31),0.05,105,100,4,3)",
    "=DURATION(DATE(2018,7,1),DATE(2048,1,1),0.08,0.09,2,1)", "=DURATION(DATE(2024,2,29),DATE(2034,2,28),0.05,0.06,2,0)",
    "=DURATION(DATE(2024,2,29),DATE(2034,2,28),0,0.06,1,3)", "=MDURATION(DATE(2024,2,29),DATE(2034,2,28),0.05,0.06,4,4)",
    "=COUPDAYBS(DATE(2024,2,29),DATE(2034,8,31),2,0)", "=COUPDAYBS(DATE(2024,2,29),DATE(2034,8,31),2,1)",
    "=COUPDAYS(DATE(2024,2,29),DATE(2034,8,31),2,1)", "=COUPDAYS(DATE(2024,2,29),DATE(2034,8,31),4,3)",
    "=COUPDAYSNC(DATE(2024,2,29),DATE(2034,8,31),2,0)", "=COUPDAYSNC(DATE(2024,2,29),DATE(2034,8,31),2,4)",
    "=COUPNCD(DATE(2024,2,29),DATE(2034,8,31),4,0)", "=COUPPCD(DATE(2024,2,29),DATE(2034,8,31),4,0)",
    "=COUPNCD(DATE(2024,1,31),DATE(2030,11,30),2,1)", "=COUPPCD(DATE(2024,1,31),DATE(2030,11,30),2,1)",
    "=COUPNUM(DATE(2024,2,29),DATE(2034,8,31),2,0)", "=COUPNUM(DATE(2024,2,29),DATE(2024,3,31),12,0)",
    "=COUPNUM(DATE(2024,2,29),DATE(2034,8,31),5,0)", "=COUPNUM(DATE(2024,2,29),DATE(2024,2,29),2,0)",
    "=COUPNUM(DATE(2024,2,29),DATE(2034,8,31),2,-1)", "=COUPDAYBS(DATE(2024,2,29),DATE(2034,8,31),2.9,0)",
    # Cash flows, conversions and discount securities.
    "=NPV(0.1,-10000,3000,4200,6800)", "=NPV(0,1,2,3)", "=NPV(-1,1,2)", "=NPV(0.1,A1:A10)", '=NPV(0.1,1,"2")',
    "=IRR({-100,10,10,10})", "=IRR({100,10,10})", "=IRR({-100,0,0,0,200})", "=IRR({-1,1})",
    "=MIRR({-120000,39000,30000,21000,37000,46000},0.1,0.12)", "=MIRR({1,2,3},0.1,0.1)", "=MIRR({-1,2},-1,0.1)",
    "=XNPV(0.09,{-10000,2750,4250},{39448,39508,39600})", "=XNPV(0.09,{-10000,2750},{39448,39400})",
    "=XIRR({-10000,2750,4250,3250,2750},{39448,39508,39600,39614,39645})", "=XIRR({-1,2},{45000,45000})",
    "=EFFECT(0.0525,4.9)", "=EFFECT(0.0525,0.5)", "=NOMINAL(0.053543,4)", "=NOMINAL(0.05,1.5)",
    "=PDURATION(0.025,2000,2200)", "=PDURATION(0,1,2)", "=RRI(96,10000,11000)", "=RRI(1,-1,1)", "=RRI(1,-1,-4)",
    "=ISPMT(0.1,1,0,100)", "=ISPMT(0.1/12,0,36,8000000)", "=FVSCHEDULE(1,{0.09,0.11,0.1})", "=FVSCHEDULE(1,A1:A2)",
    "=DOLLARDE(1.02,16)", "=DOLLARDE(1.02,0)", "=DOLLARDE(1.02,-1)", "=DOLLARDE(-1.02,16)", "=DOLLARDE(1.1,10.5)",
    "=DOLLARFR(1.125,16)", "=DOLLARFR(1.125,1)", "=DOLLARFR(-1.125,32)",
    "=DISC(DATE(2024,1,25),DATE(2024,6,15),97.975,100,1)", "=DISC(DATE(2024,6,15),DATE(2024,1,25),97.975,100)",
    "=PRICEDISC(DATE(2024,2,16),DATE(2024,3,1),0.0525,100,2)", "=YIELDDISC(DATE(2024,2,16),DATE(2024,3,1),99.795,100,2)",
    "=TBILLPRICE(DATE(2024,3,31),DATE(2024,6,1),0.09)", "=TBILLPRICE(DATE(2024,3,31),DATE(2025,4,1),0.09)",
    "=TBILLYIELD(DATE(2024,3,31),DATE(2024,6,1),98.45)", "=TBILLEQ(DATE(2024,3,31),DATE(2024,6,1),0.0914)",
    "=TBILLEQ(DATE(2024,3,31),DATE(2024,12,1),0.0914)", "=INTRATE(DATE(2024,2,15),DATE(2024,5,15),1000000,1014420,2)",
    "=RECEIVED(DATE(2024,2,15),DATE(2024,5,15),1000000,0.0575,2)", "=PRICEMAT(DATE(2024,2,15),DATE(2024,4,13),DATE(2023,11,11),0.061,0.061,0)",
    "=YIELDMAT(DATE(2024,3,15),DATE(2024,11,3),DATE(2023,11,8),0.0625,100.0123,0)",
    "=ACCRINTM(DATE(2024,4,1),DATE(2024,6,15),0.1,1000,3)", "=ACCRINTM(DATE(2024,4,1),DATE(2024,6,15),0.1,,3)",
    "=AMORLINC(2400,DATE(2024,8,19),DATE(2024,12,31),300,1,0.15,1)", "=AMORDEGRC(2400,DATE(2024,8,19),DATE(2024,12,31),300,1,0.15,1)",
    "=ODDFPRICE(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0785,0.0625,100,2,1)",
    "=ODDLPRICE(DATE(2008,2,7),DATE(2008,6,15),DATE(2007,10,15),0.0375,0.0405,100,2,0)",
]

ENGINEERING = [
    # Radix conversions with places and negatives.
    '=BIN2DEC("1000000000")', '=BIN2DEC("0111111111")', '=BIN2DEC("11111111111")', '=BIN2DEC("2")', "=BIN2DEC(A1)",
    '=BIN2DEC(-1)', "=BIN2DEC(101.5)", '=BIN2HEX("1111111111")', '=BIN2HEX("1111111111",4)', '=BIN2HEX("11",5)',
    '=BIN2HEX("11",0)', '=BIN2HEX("11",11)', '=BIN2HEX("11",3.9)', '=BIN2OCT("1000000000")', '=BIN2OCT("111",1)',
    '=BIN2OCT("111",-1)', '=DEC2BIN(-512)', '=DEC2BIN(-513)', '=DEC2BIN(511)', '=DEC2BIN(512)', '=DEC2BIN(9,4)',
    '=DEC2BIN(9,3)', '=DEC2BIN(-1,4)', '=DEC2BIN(5.9)', '=DEC2BIN(-5.9)', '=DEC2BIN("7")', "=DEC2BIN(A4)",
    '=DEC2HEX(-549755813888)', '=DEC2HEX(549755813887)', '=DEC2HEX(549755813888)', '=DEC2HEX(255,1)',
    '=DEC2HEX(255,10)', '=DEC2HEX(-1)', '=DEC2HEX(0,3)', '=DEC2OCT(-536870912)', '=DEC2OCT(536870912)',
    '=DEC2OCT(-1,2)', '=DEC2OCT(64,3)', '=HEX2DEC("FFFFFFFFFF")', '=HEX2DEC("8000000000")', '=HEX2DEC("7fffffffff")',
    '=HEX2DEC("G")', '=HEX2DEC("")', '=HEX2DEC("00000000001")', '=HEX2BIN("FFFFFFFE00")', '=HEX2BIN("FFFFFFFDFF")',
    '=HEX2BIN("1FF")', '=HEX2BIN("200")', '=HEX2BIN("F",8)', '=HEX2OCT("FFE0000000")', '=HEX2OCT("FFDFFFFFFF")',
    '=HEX2OCT("1FFFFFFF")', '=HEX2OCT("20000000")', '=HEX2OCT("A",3)', '=OCT2DEC("7777777777")', '=OCT2DEC("8")',
    '=OCT2BIN("7777777000")', '=OCT2BIN("7777776777")', '=OCT2BIN("777")', '=OCT2BIN("1000")', '=OCT2HEX("7777777777")',
    '=OCT2HEX("17",4)', '=OCT2HEX(A2)',
    # Bits.
    "=BITAND(13,25)", "=BITAND(0,0)", "=BITAND(-1,1)", "=BITAND(1.5,1)", "=BITAND(281474976710655,1)",
    "=BITAND(281474976710656,1)", '=BITAND("5","3")', "=BITOR(2^47,1)", "=BITXOR(5,3)", "=BITXOR(A1,7)",
    "=BITLSHIFT(1,47)", "=BITLSHIFT(1,48)", "=BITLSHIFT(4,-2)", "=BITLSHIFT(4,-3)", "=BITLSHIFT(1,53.5)",
    "=BITLSHIFT(3,-53)", "=BITRSHIFT(13,2)", "=BITRSHIFT(13,-2)", "=BITRSHIFT(13,54)", "=BITRSHIFT(-1,1)",
    # CONVERT.
    '=CONVERT(1,"lbm","kg")', '=CONVERT(68,"F","C")', '=CONVERT(-40,"C","F")', '=CONVERT(0,"K","F")',
    '=CONVERT(1,"km","mi")', '=CONVERT(1,"kmi","m")', '=CONVERT(1,"m2","ft2")', '=CONVERT(1,"m","kg")',
    '=CONVERT(1,"xx","m")', '=CONVERT(1,"M","m")', '=CONVERT(1,"mm","km")', '=CONVERT(100,"kW","hp")',
    '=CONVERT(1,"ki","byte")', '=CONVERT(1,"kibyte","byte")', '=CONVERT(1,"GB","MB")', '=CONVERT(1,"Gibit","bit")',
    '=CONVERT(1,"day","sec")', '=CONVERT(1,"yr","day")', '=CONVERT(1,"l","m3")', '=CONVERT(1,"uk_gal","l")',
    '=CONVERT(1,"atm","Pa")', '=CONVERT(1,"mmHg","Pa")', '=CONVERT(1,"eV","J")', '=CONVERT(1,"T","ga")',
    '=CONVERT(1,"rad","deg")', '=CONVERT(A1,"m","cm")', '=CONVERT("2","m","cm")', '=CONVERT(1,"Rank","K")',
    # Complex numbers.
    '=COMPLEX(0,0)', '=COMPLEX(1,0)', '=COMPLEX(0,1)', '=COMPLEX(0,-1)', '=COMPLEX(1.5,-2.25,"j")',
    '=COMPLEX(1,1,"k")', '=COMPLEX(1,1,"I")', '=COMPLEX(1,1,"")', '=IMREAL("i")', '=IMAGINARY("-j")',
    '=IMAGINARY("3")', '=IMREAL("1e2+3i")', '=IMREAL("i2")', '=IMREAL("1+i+i")', '=IMSUM("1+i","2j")',
    '=IMSUB("1+i","1+i")', '=IMPRODUCT("1+i","1-i")', '=IMDIV("1","0")', '=IMDIV("1+i","0+2i")',
    '=IMPOWER("i",2)', '=IMPOWER("0",0)', '=IMPOWER("2",0.5)', '=IMSQRT("-4")', '=IMABS("3+4i")',
    '=IMARGUMENT("0")', '=IMARGUMENT("-1")', '=IMLN("0")', '=IMLN("-1")', '=IMLOG10("100i")', '=IMEXP("0")',
    '=IMCONJUGATE("3")', '=IMCONJUGATE("-2j")', '=IMCOS("i")', '=IMSIN("1+i")', '=IMTAN("0")', '=IMCOT("0")',
    '=IMSEC("0")', '=IMCSC("0")', '=IMSINH("0")', '=IMCOSH("1")', '=IMSECH("i")', '=IMCSCH("1")',
    # Bessel and error functions, steps.
    "=BESSELJ(1.9,2)", "=BESSELJ(0,0)", "=BESSELJ(0,1)", "=BESSELJ(-1,1)", "=BESSELJ(1,-1)", "=BESSELJ(1,2.9)",
    "=BESSELJ(100,0)", "=BESSELY(0,0)", "=BESSELY(2.5,1)", "=BESSELY(-1,0)", "=BESSELY(0.1,3)", "=BESSELI(1.5,1)",
    "=BESSELI(-1.5,1)", "=BESSELI(0,0)", "=BESSELI(10,2)", "=BESSELK(1.5,1)", "=BESSELK(0,1)", "=BESSELK(0.1,3)",
    "=ERF(0)", "=ERF(1)", "=ERF(-1)", "=ERF(1,2)", "=ERF(2,1)", "=ERF(6)", "=ERF(-0.5,0.5)", "=ERF(A1)",
    "=ERFC(0)", "=ERFC(-1)", "=ERFC(5)", "=ERFC(30)", "=ERF.PRECISE(0.5)", "=ERFC.PRECISE(-2)",
    "=DELTA(1,1.0000000000001)", "=DELTA(A1)", '=DELTA("1",1)', "=GESTEP(-0.5)", "=GESTEP(5,5)", "=GESTEP(A1,A1)",
    # More units, prefixes and complex texts.
    '=CONVERT(1,"ang","m")', '=CONVERT(1,"ly","km")', '=CONVERT(1,"Nmi","m")', '=CONVERT(1,"Wh","J")', '=CONVERT(1,"cal","J")',
    '=CONVERT(1,"kin","m")', '=CONVERT(1,"kim","m")', '=CONVERT(1,"mK","K")', '=CONVERT(300,"K","kel")',
    '=CONVERT(1,"kC","C")', '=CONVERT(1,"dam","m")', '=CONVERT(1,"ms","s")', '=CONVERT(1,"ft3","l")', '=CONVERT(1,"ha","m2")',
    '=CONVERT(1,"mph","m/s")', '=CONVERT(1,"kn","km/h")', '=CONVERT(1,"HP","W")', '=CONVERT(1,"lbf","N")', '=CONVERT(1,"psi","Pa")',
    '=CONVERT(1,"Yibyte","byte")', '=CONVERT(1,"hh","s")', '=CONVERT(1,"m","M")', '=CONVERT(1,"tsp","tbs")', '=CONVERT(1,"cup","ml")',
    '=IMREAL("1+")', '=IMAGINARY("+i")', '=IMAGINARY("-i")', '=IMAGINARY("1e+2i")', '=IMREAL("i1")', '=IMREAL(" 1+i")',
    '=IMREAL("1+1i ")', '=IMAGINARY("1-2.5e-1j")', '=IMABS("")', '=IMREAL(TRUE)', '=IMSUM(A1,"1+i")', '=IMPRODUCT("2","3")',
    '=IMDIV("i","1E-200")', '=IMPOWER("1+i",-2)', '=IMPOWER("1+i",0.5)', '=IMPOWER("0",2)', '=IMPOWER("0",-1)',
    '=IMLOG2("8")', '=IMLN("i")', '=COMPLEX(1E+308,1E+308)', '=COMPLEX(0.1+0.2,0)', '=COMPLEX(-0,-0)',
    "=BESSELJ(30,5)", "=BESSELY(30,5)", "=BESSELI(30,1)", "=BESSELK(30,1)", "=BESSELJ(0.001,3)", "=BESSELY(1,10)",
    "=BESSELJ(5,0.5)", "=BESSELJ(5,100)", "=BESSELY(5,50)", "=BESSELI(5,50)", "=BESSELK(5,50)", "=BESSELI(710,0)",
    "=BESSELK(750,0)", "=BESSELJ(1E+10,0)", "=BESSELY(1E-300,0)", "=BESSELJ(1E+5,2)", "=BESSELI(709,0)",
    "=BESSELI(713,0)", "=BESSELI(714,0)", "=BESSELI(-710,1)", "=BESSELY(1E-100,1)", "=BESSELY(1E-100,2)", "=BESSELY(1E-306,0)",
        "=ERF(-6,6)", "=ERF(0.1,0.1)", "=ERFC(-30)", "=ERFC(0.5)", "=ERF(1E-10)",
]

# Grids over dates around month ends and leap days: every pair in order,
# through each day count, and the coupon functions over bonds that end on
# month ends.
GRID_DATES = [(1900, 3, 1), (2023, 1, 31), (2023, 2, 28), (2024, 1, 30), (2024, 2, 28), (2024, 2, 29),
              (2024, 3, 1), (2024, 3, 31), (2024, 12, 31), (2025, 2, 28), (2028, 2, 29)]


def date_grid():
    out = []
    for i, a in enumerate(GRID_DATES):
        for b in GRID_DATES[i + 1:]:
            da, db = "DATE(%d,%d,%d)" % a, "DATE(%d,%d,%d)" % b
            out += ["=YEARFRAC(%s,%s,%d)" % (da, db, basis) for basis in range(5)]
            out += ["=DAYS360(%s,%s)" % (da, db), "=DAYS360(%s,%s,TRUE)" % (da, db)]
            out += ['=DATEDIF(%s,%s,"%s")' % (da, db, unit) for unit in ("M", "MD", "YM", "YD")]
    return out


def coupon_grid():
    out = []
    for settlement, maturity in (((2024, 2, 29), (2030, 8, 31)), ((2023, 11, 30), (2029, 2, 28)),
                                 ((2024, 5, 15), (2027, 11, 30))):
        ds, dm = "DATE(%d,%d,%d)" % settlement, "DATE(%d,%d,%d)" % maturity
        for f in (1, 2, 4):
            for basis in range(5):
                out += ["=%s(%s,%s,%d,%d)" % (fn, ds, dm, f, basis)
                        for fn in ("COUPDAYBS", "COUPDAYS", "COUPDAYSNC", "COUPNUM")]
                out.append("=PRICE(%s,%s,0.05,0.06,100,%d,%d)" % (ds, dm, f, basis))
                out.append("=YIELD(%s,%s,0.05,97,100,%d,%d)" % (ds, dm, f, basis))
                out.append("=ACCRINT(DATE(2023,6,30),%s,%s,0.05,1000,%d,%d)" % (dm, ds, f, basis))
            out += ["=COUPNCD(%s,%s,%d)" % (ds, dm, f), "=COUPPCD(%s,%s,%d)" % (ds, dm, f)]
    return out


def text_grid():
    """Number formats over a few awkward numbers."""
    numbers = ["0", "-1.5", "1234.5678", "0.001", "1E+10", "-0.0004", "99.995"]
    formats = ["0.00", "#,##0", "0%", "0.0E+0", "# ?/?", "[h]:mm", "$#,##0.00;($#,##0.00)", "000.0", "#.#",
               "0.00,", '#,##0.0;-#,##0.0;"zero"', "0.?", "??0.00", "#,##0.000,,"]
    out = ['=TEXT(%s,"%s")' % (n, f.replace('"', '""')) for n in numbers for f in formats]
    out += ["=FIXED(%s,%d)" % (n, d) for n in numbers for d in (-3, 0, 3)]
    return out


def radix_grid():
    """Radix conversions of the limits and their neighbours, with places."""
    out = []
    for n in (-549755813888, -536870912, -513, -512, -1, 0, 1, 511, 512, 536870911, 549755813887):
        out += ["=DEC2BIN(%d)" % n, "=DEC2OCT(%d)" % n, "=DEC2HEX(%d)" % n, "=DEC2HEX(%d,10)" % n]
    for text in ("1000000000", "1111111111", "0", "777", "7777777777", "4000000000", "3777777777",
                 "FFFFFFFFFF", "8000000000", "7FFFFFFFFF", "1FF", "FFFFFFFE00"):
        for fn in ("BIN2DEC", "OCT2DEC", "HEX2DEC", "BIN2HEX", "OCT2BIN", "HEX2OCT", "HEX2BIN", "OCT2HEX"):
            out.append('=%s("%s")' % (fn, text))
    return out


def convert_grid():
    """Temperatures and prefixed units both ways."""
    out = []
    for a, b in (("C", "F"), ("F", "K"), ("K", "Rank"), ("Reau", "C"), ("kel", "cel"), ("fah", "Reau")):
        out += ['=CONVERT(%s,"%s","%s")' % (x, a, b) for x in ("-273.15", "0", "100", "1E+10")]
    for unit in ("km", "cm", "mm", "um", "nm", "pm", "Mm", "Gm", "dam", "hm", "Em", "ym", "Zm", "Ym"):
        out.append('=CONVERT(1,"%s","m")' % unit)
    return out


def depreciation_grid():
    out = []
    for start, end in ((0, 0.5), (0.5, 1.5), (2.25, 7.75), (9, 10), (0, 10)):
        for factor in (1.5, 2, 3):
            out += ["=VDB(2400,300,10,%s,%s,%s,%s)" % (start, end, factor, ns) for ns in ("FALSE", "TRUE")]
    out += ["=DDB(2400,300,10,%d,%d)" % (p, f) for f in (2, 3) for p in range(1, 11)]
    out += ["=DB(1000000,100000,6,%d,7)" % p for p in range(1, 8)]
    for basis in (0, 1, 3, 4):
        for fn in ("AMORLINC", "AMORDEGRC"):
            out += ["=%s(2400,DATE(2024,8,19),DATE(2024,12,31),300,%d,0.15,%d)" % (fn, p, basis) for p in range(7)]
    for basis in range(5):
        for f in (1, 2, 4):
            out.append("=ODDLPRICE(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,0.0405,100,%d,%d)" % (f, basis))
            out.append("=ODDLYIELD(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,99.5,100,%d,%d)" % (f, basis))
    return out


def workday_grid():
    out = []
    for weekend in ("1", "2", "7", "11", "17", '"0010100"'):
        out += ["=WORKDAY.INTL(DATE(2024,3,1),%d,%s,B1:B5)" % (d, weekend) for d in (-10, -3, -1, 1, 3, 10)]
        out.append("=NETWORKDAYS.INTL(DATE(2024,2,26),DATE(2024,3,31),%s,B1:B5)" % weekend)
        out.append("=NETWORKDAYS.INTL(DATE(2024,3,31),DATE(2024,2,26),%s,B1:B5)" % weekend)
    return out


def date_format_grid():
    codes = ["d", "dd", "ddd", "dddd", "m", "mm", "mmm", "mmmm", "mmmmm", "yy", "yyyy", "h", "hh", "m/d", "h:mm:ss AM/PM",
             "[ss]", "mm:ss.0", "yyyy-mm-dd hh:mm", "d-mmm-yy", "[h]:mm:ss", "h:mm:ss.000", "dd/mm/yyyy", "mmm d"]
    return ['=TEXT(%s,"%s")' % (x, c) for x in ("45351.75", "61", "0.5", "2958465.99999") for c in codes]


DATE_TIME += [f for f in workday_grid() if f not in DATE_TIME]
FINANCIAL += [f for f in depreciation_grid() if f not in FINANCIAL]
TEXT += [f for f in date_format_grid() if f not in TEXT]
TEXT += [f for f in text_grid() if f not in TEXT]
ENGINEERING += [f for f in radix_grid() + convert_grid() if f not in ENGINEERING]
DATE_TIME += [f for f in date_grid() if f not in DATE_TIME]
FINANCIAL += [f for f in coupon_grid() if f not in FINANCIAL]

FAMILIES = [("date and time", DATE_TIME), ("text", TEXT), ("financial", FINANCIAL), ("engineering", ENGINEERING)]

# Where Calc gives an error of its own kind (Err:502, an invalid argument,
# and the like), the table holds the error this system's rules give: #VALUE!
# for texts that do not read and counts out of range of the text functions,
# #N/A for units CONVERT does not know, #DIV/0! where a rule divides by
# zero, #NUM! for every other number out of range.
ERROR_OF_FUNCTION = {
    "DATEVALUE": "#VALUE!", "TIMEVALUE": "#VALUE!", "MID": "#VALUE!", "LEFT": "#VALUE!", "RIGHT": "#VALUE!",
    "REPLACE": "#VALUE!", "SUBSTITUTE": "#VALUE!", "REPT": "#VALUE!", "CHAR": "#VALUE!", "UNICHAR": "#VALUE!",
    "UNICODE": "#VALUE!", "VALUE": "#VALUE!", "NUMBERVALUE": "#VALUE!", "FIXED": "#VALUE!", "DOLLAR": "#VALUE!",
    "TEXTJOIN": "#VALUE!", "COMPLEX": "#VALUE!", "CONVERT": "#N/A", "MIRR": "#DIV/0!", "IMARGUMENT": "#DIV/0!",
}
ERROR_OF_FORMULA = {
    '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"0000021")': "#VALUE!",  # a weekend text of other digits
    "=WORKDAY(A5,1,B1:B7)": "#VALUE!",  # a holiday text that is no date
    "=DOLLARDE(1.02,0)": "#DIV/0!",
}


def own_error(formula):
    """The error this system gives where Calc's is one of its own kind."""
    if formula in ERROR_OF_FORMULA:
        return ERROR_OF_FORMULA[formula]
    name = re.match(r"=([A-Z0-9.]+)\(", formula).group(1)
    return ERROR_OF_FUNCTION.get(name, "#NUM!")


# Formulas whose result Calc's bridge cannot hand over (a lone surrogate
# kills the office): Calc is asked the second formula instead, and the note
# names it.
ASK = {"=UNICHAR(57343)": "=LEN(UNICHAR(57343))", "=UNICHAR(55296)": "=LEN(UNICHAR(55296))"}

# Formulas where this system deliberately gives another result than Calc
# (mostly where it follows Excel): formula -> (our token, why), grouped by
# the reason.
OVERRIDES = {}
for _why, _cases in [
    ("the 1900 date system has 29 February 1900 as serial 60, so a serial below 61 is one day later than Calc's", {
        '=DATE(1900,2,29)': 'n:60.0',
        '=DATE(1900,1,0)': 'n:0.0',
        '=DATE(1900,1,1)': 'n:1.0',
        '=YEAR(0)': 'n:1900.0',
        '=MONTH(0)': 'n:1.0',
        '=DAY(0)': 'n:0.0',
        '=DAY(60)': 'n:29.0',
        '=YEAR(A1)': 'n:1900.0',
        '=YEAR(TRUE)': 'n:1900.0',
        '=EOMONTH(0,0)': 'n:31.0',
        '=DATEVALUE("1/1/1900")': 'n:1.0',
        '=TEXT(60,"yyyy-mm-dd")': 's:1900-02-29',
    }),
    ('month arithmetic counts February 1900 as 28 days, so it never lands on serial 60', {
        '=EDATE(DATE(1900,1,31),1)': 'n:59.0',
        '=EOMONTH(DATE(1900,1,15),1)': 'n:59.0',
    }),
    ('a year from 0 to 1899 is added to 1900 (Calc reads a small year as one of 1930-2029, and 1899 as itself)', {
        '=DATE(1899,12,31)': 'n:693962.0',
        '=DATE(A2,1,1)': 'n:1828.0',
    }),
    ('a date before serial 0 or after 31 December 9999 is #NUM!, as is a negative serial', {
        '=DATE(1900,0,1)': 'e:#NUM!',
        '=DATE(10000,1,1)': 'e:#NUM!',
        '=DATE(1900,1,-1)': 'e:#NUM!',
        '=YEAR(2958466)': 'e:#NUM!',
        '=YEAR(-1)': 'e:#NUM!',
        '=HOUR(-0.5)': 'e:#NUM!',
        '=WEEKDAY(-1)': 'e:#NUM!',
        '=ISOWEEKNUM(-1)': 'e:#NUM!',
        '=EDATE(DATE(9999,12,1),1)': 'e:#NUM!',
        '=EDATE(DATE(1900,1,1),-1)': 'e:#NUM!',
        '=EDATE(-1,1)': 'e:#NUM!',
        '=EOMONTH(DATE(9999,12,1),1)': 'e:#NUM!',
        '=DAYS(-1,0)': 'e:#NUM!',
        '=WORKDAY(2958465,1)': 'e:#NUM!',
        '=WORKDAY(1,-1)': 'e:#NUM!',
    }),
    ('hours, minutes and seconds are truncated to whole numbers, and a part above 32,767 is #NUM!', {
        '=TIME(0,0,86400)': 'e:#NUM!',
        '=TIME(23,59,59.9)': 'n:0.999988425925926',
        '=TIME(12.7,30.5,0)': 'n:0.520833333333333',
        '=TIME(32768,0,0)': 'e:#NUM!',
    }),
    ('a time within half a second of midnight reads as 0:00:00', {
        '=HOUR(0.999995)': 'n:0.0',
    }),
    ('the week holding 1 January is week 1 and each Sunday starts the next, so 31 December 2024 is in week 53', {
        '=WEEKNUM(DATE(2024,12,31))': 'n:53.0',
    }),
    ('more than 200,000 months is #NUM!', {
        '=EDATE(DATE(2024,1,15),200001)': 'e:#NUM!',
    }),
    ('a date without a time has the time 0', {
        '=TIMEVALUE("3/15/2024")': 'n:0.0',
    }),
    ('a holiday that is a text not read as a date is #VALUE!', {
        '=NETWORKDAYS(DATE(2024,2,26),DATE(2024,3,8),B1:B7)': 'e:#VALUE!',
    }),
    ('a weekend of all seven days is #VALUE!', {
        '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),"1111111")': 'e:#VALUE!',
    }),
    ('the weekend code is truncated and must be one of the codes (an empty cell reads as 0): #NUM! otherwise', {
        '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),0)': 'e:#NUM!',
        '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,31),2.5)': 'n:22.0',
        '=NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,7),A1)': 'e:#NUM!',
        '=WORKDAY.INTL(DATE(2024,3,8),3,99)': 'e:#NUM!',
    }),
    ('more than 10,000,000 working days is #NUM!', {
        '=WORKDAY(DATE(2024,1,1),10000001)': 'e:#NUM!',
    }),
    ('a truth value reads as the text TRUE or FALSE', {
        '=MID(TRUE,2,2)': 's:RU',
        '=RIGHT(A4,2)': 's:UE',
        '=LEN(TRUE)': 'n:4.0',
        '=CODE(A4)': 'n:84.0',
        '=TEXT(TRUE,"0")': 's:TRUE',
        '=CONCATENATE("a",A1,"b",1.5,TRUE)': 's:ab1.5TRUE',
    }),
    ('a number is written in General form (1E+20)', {
        '=LEN(1E+20)': 'n:5.0',
    }),
    ('an empty find text is found at the start position', {
        '=FIND("","abc")': 'n:1.0',
        '=FIND("","abc",3)': 'n:3.0',
        '=SEARCH("","abc",2)': 'n:2.0',
    }),
    ('upper case takes the full mapping: the sharp s becomes SS', {
        '=UPPER("straße")': 's:STRASSE',
    }),
    ('only the codes 0 to 31 are removed; U+007F stays', {
        '=CLEAN("a"&CHAR(127)&"b")': 's:a\\x7Fb',
    }),
    ('a code below 1 is #VALUE!', {
        '=CHAR(0)': 'e:#VALUE!',
        '=CHAR(A1)': 'e:#VALUE!',
        '=UNICHAR(0)': 'e:#VALUE!',
        '=UNICHAR(A1)': 'e:#VALUE!',
    }),
    ('CHAR reads the Windows-1252 code page, where 255 is y with diaeresis', {
        '=CHAR(255)': 's:ÿ',
    }),
    ('the code of an empty text is #VALUE!', {
        '=CODE("")': 'e:#VALUE!',
    }),
    ('VALUE of a truth value is #VALUE!', {
        '=VALUE(A4)': 'e:#VALUE!',
    }),
    ('typed input reads no trailing minus', {
        '=VALUE("5-")': 'e:#VALUE!',
    }),
    ('a text with nothing but spaces, or none at all, reads as 0', {
        '=NUMBERVALUE(A1)': 'n:0.0',
    }),
    ('up to 127 decimals are written', {
        '=LEN(FIXED(1,127))': 'n:129.0',
    }),
    ('a rounded magnitude of 1e300 or more is #NUM!', {
        '=FIXED(1E+300)': 'e:#NUM!',
    }),
    ('a negative amount is written in parentheses', {
        '=DOLLAR(-1234.567)': 's:($1,234.57)',
    }),
    ('the number of periods is truncated', {
        '=CUMIPMT(0.09/12,360.5,125000,1,2,0)': 'n:-1874.48791296614',
    }),
    ('a period below 1 or beyond the life is #NUM!', {
        '=SYD(30000,7500,10,11)': 'e:#NUM!',
        '=SYD(30000,7500,10,0)': 'e:#NUM!',
    }),
    ('a salvage above the cost gives a negative rate, and so a negative depreciation', {
        '=DB(1000000,2000000,6,1)': 'n:-122000.0',
    }),
    ('a salvage above the cost leaves nothing to depreciate', {
        '=DDB(2400,3000,10,1)': 'n:0.0',
        '=VDB(2400,3000,10,0,1)': 'n:0.0',
    }),
    ('Calc has no calc_method argument; FALSE accrues from the last coupon date before settlement', {
        '=ACCRINT(DATE(2008,3,1),DATE(2008,8,31),DATE(2008,5,1),0.1,1000,2,0,FALSE)': 'n:16.6666666666667',
    }),
    ('under basis 1 each coupon period is divided by its own actual length (92 of 92 days), not by a year', {
        '=ACCRINT(DATE(2024,2,29),DATE(2024,8,31),DATE(2024,5,31),0.05,1000,4,1)': 'n:12.5',
    }),
    ("the coupon period counts 360/frequency days under basis 2 and the days from settlement to the next coupon are actual, as Excel's bond formulas count them", {
        '=PRICE(DATE(2024,2,29),DATE(2024,5,31),0.05,0.06,100,1,2)': 'n:99.6087582986795',
        '=YIELD(DATE(2024,2,29),DATE(2024,5,31),0.05,99.5,100,1,2)': 'n:0.0641827513239884',
    }),
    ("cash-flow times are counted in coupon periods of the schedule (Excel's own example of this DURATION is 10.9191453)", {
        '=DURATION(DATE(2018,7,1),DATE(2048,1,1),0.08,0.09,2,1)': 'n:10.9191452815919',
        '=DURATION(DATE(2024,2,29),DATE(2034,2,28),0,0.06,1,3)': 'n:10.0',
        '=MDURATION(DATE(2024,2,29),DATE(2034,2,28),0.05,0.06,4,4)': 'n:7.7146349609774',
    }),
    ('a truth value is no radix number', {
        '=DEC2BIN(A4)': 'e:#VALUE!',
    }),
    ('bit operands must be whole numbers below 2^48, a shift at most 53 places and a result below 2^48', {
        '=BITAND(1.5,1)': 'e:#NUM!',
        '=BITLSHIFT(1,48)': 'e:#NUM!',
        '=BITLSHIFT(1,53.5)': 'e:#NUM!',
        '=BITRSHIFT(13,54)': 'e:#NUM!',
    }),
    ("the units' defined values: 1 lbm is 0.45359237 kg, 1 atm 101325 Pa, 1 mmHg 133.322387415 Pa", {
        '=CONVERT(1,"lbm","kg")': 'n:0.45359237',
        '=CONVERT(1,"atm","Pa")': 'n:101325.0',
        '=CONVERT(1,"mmHg","Pa")': 'n:133.322387415',
    }),
    ('values naming different imaginary units (i and j) are #VALUE!', {
        '=IMSUM("1+i","2j")': 'e:#VALUE!',
    }),
    ('a whole power up to 64 is multiplied out, so i squared is exactly -1', {
        '=IMPOWER("i",2)': 's:-1',
    }),
    ('the root is taken in polar form, whose real part keeps cos(pi/2) at 15 digits', {
        '=IMSQRT("-4")': 's:1.22464679914735E-16+2i',
    }),
    ("the value of the series to full precision; Calc's approximation holds about 9 digits", {
        '=BESSELK(1.5,1)': 'n:0.277387800456844',
        '=BESSELK(0.1,3)': 'n:7990.01243046544',
    }),
    ('Excel reads these date texts as typed input does', {
        '=DATEVALUE("15 March 2024")': 'n:45366.0',
        '=DATEVALUE("2024/03/15")': 'n:45366.0',
    }),
    ('typed input reads minutes 0 to 59 only', {
        '=TIMEVALUE("0:60")': 'e:#VALUE!',
    }),
    ('the week holding 1 January is week 1 and each Sunday starts the next, so 31 December 2017 is in week 53', {
        '=WEEKNUM(DATE(2017,12,31),1)': 'n:53.0',
    }),
    ('serial 0 is day 0 of January 1900, before week 1', {
        '=WEEKNUM(0)': 'n:0.0',
    }),
    ("the reference day is 28 February of the end's year when the start is 29 February", {
        '=DATEDIF(DATE(2024,2,29),DATE(2025,3,1),"YD")': 'n:1.0',
    }),
    ("the 1900 date system has 29 February 1900 as serial 60, so a serial below 61 is one day later than Calc's", {
        '=DATEDIF(59,61,"MD")': 'n:1.0',
    }),
    ('a holiday given as a date text counts as that date', {
        '=NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,4),"2024-03-04")': 'n:1.0',
    }),
    ('the A/P mark is written in the case the format gives', {
        '=TEXT(0.75,"h:mm A/P")': 's:6:00 P',
    }),
    ('General writes at most 11 characters, as a cell of standard width shows a number', {
        '=TEXT(1E-20,"General")': 's:1E-20',
        '=TEXT(123456789012345,"General")': 's:1.23457E+14',
        '=TEXT(0.000123456789,"General")': 's:0.000123457',
    }),
    ('a negative amount is written in parentheses', {
        '=DOLLAR(-0.5,0)': 's:($1)',
    }),
    ('a number beyond the floating-point range does not read as a number', {
        '=VALUE("1E+309")': 'e:#VALUE!',
    }),
    ('the text, with the separators rewritten, is read as typed input (exponents, parentheses and currency included; group separators dropped wherever they stand)', {
        '=NUMBERVALUE("1.5E+3")': 'n:1500.0',
        '=NUMBERVALUE("(5)")': 'n:-5.0',
        '=NUMBERVALUE("$5")': 'n:5.0',
        '=NUMBERVALUE("1,2,3")': 'n:123.0',
    }),
    ('NPV at a rate of -1 is #DIV/0!', {
        '=NPV(-1,1,2)': 'e:#DIV/0!',
    }),
    ('a number written as text given directly counts', {
        '=NPV(0.1,1,"2")': 'n:2.56198347107438',
    }),
    ("the root the rate solver finds; Calc's iteration does not converge", {
        '=IRR({-100,10,10,10})': 'n:-0.424417443831631',
    }),
    ('a date before the first is #NUM!', {
        '=XNPV(0.09,{-10000,2750},{39448,39400})': 'e:#NUM!',
    }),
    ('ISPMT over 0 periods is #DIV/0!', {
        '=ISPMT(0.1,1,0,100)': 'e:#DIV/0!',
    }),
    ('a text in the schedule is #VALUE!', {
        '=FVSCHEDULE(1,A1:A2)': 'e:#VALUE!',
    }),
    ('a maturity more than a year after settlement is #NUM!', {
        '=TBILLPRICE(DATE(2024,3,31),DATE(2025,4,1),0.09)': 'e:#NUM!',
    }),
    ('past 182 days the bond-equivalent yield solves the half-year compounding quadratic', {
        '=TBILLEQ(DATE(2024,3,31),DATE(2024,12,1),0.0914)': 'n:0.0976010329244824',
    }),
    ("Calc refuses a first coupon date past the maturity's schedule; this is Excel's own example, 113.597717", {
        '=ODDFPRICE(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0785,0.0625,100,2,1)': 'n:113.597717474079',
    }),
    ("the units' defined values: the light year of 9460730472580800 m, the international calorie of 4.1868 J, 745.69987 W, 4.4482216152605 N and 6894.75729316836 Pa", {
        '=CONVERT(1,"ly","km")': 'n:9460730472580.8',
        '=CONVERT(1,"cal","J")': 'n:4.1868',
        '=CONVERT(1,"HP","W")': 'n:745.69987158227',
        '=CONVERT(1,"lbf","N")': 'n:4.4482216152605',
        '=CONVERT(1,"psi","Pa")': 'n:6894.75729316836',
    }),
    ('an empty text is 0 + 0i', {
        '=IMABS("")': 'n:0.0',
    }),
    ('a truth value is no complex number', {
        '=IMREAL(TRUE)': 'e:#VALUE!',
    }),
    ('a whole power up to 64 is multiplied out, so (1 + i)^-2 is exactly -0.5i', {
        '=IMPOWER("1+i",-2)': 's:-0.5i',
    }),
    ('the exponent is written with a capital E', {
        '=COMPLEX(1E+308,1E+308)': 's:1E+308+1E+308i',
    }),
    ('a negative zero is written as 0', {
        '=COMPLEX(-0,-0)': 's:0',
    }),
    ("the average year length counts 1900 with its 29 February, as the 1900 date system's serials do", {
        '=YEARFRAC(DATE(1900,3,1),DATE(2023,1,31),1)': 'n:122.918548939083',
        '=YEARFRAC(DATE(1900,3,1),DATE(2023,2,28),1)': 'n:122.995208761123',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,1,30),1)': 'n:123.913091092275',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,2,28),1)': 'n:123.992487460849',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,2,29),1)': 'n:123.995225266662',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,3,1),1)': 'n:123.997963072475',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,3,31),1)': 'n:124.080097246862',
        '=YEARFRAC(DATE(1900,3,1),DATE(2024,12,31),1)': 'n:124.832993845413',
        '=YEARFRAC(DATE(1900,3,1),DATE(2025,2,28),1)': 'n:124.995219677546',
        '=YEARFRAC(DATE(1900,3,1),DATE(2028,2,29),1)': 'n:127.995224754871',
    }),
    ("the interest accrues period by period of the coupon schedule, each period's days over that period's length; Calc takes one year fraction from issue to settlement", {
        '=ACCRINT(DATE(2023,6,30),DATE(2030,8,31),DATE(2024,2,29),0.05,1000,1,1)': 'n:33.3565386630736',
        '=ACCRINT(DATE(2023,6,30),DATE(2030,8,31),DATE(2024,2,29),0.05,1000,2,1)': 'n:33.4239130434783',
        '=ACCRINT(DATE(2023,6,30),DATE(2030,8,31),DATE(2024,2,29),0.05,1000,4,1)': 'n:33.4239130434783',
        '=ACCRINT(DATE(2023,6,30),DATE(2029,2,28),DATE(2023,11,30),0.05,1000,1,1)': 'n:20.9016393442623',
        '=ACCRINT(DATE(2023,6,30),DATE(2029,2,28),DATE(2023,11,30),0.05,1000,2,1)': 'n:20.9239130434783',
        '=ACCRINT(DATE(2023,6,30),DATE(2029,2,28),DATE(2023,11,30),0.05,1000,4,1)': 'n:20.9239130434783',
        '=ACCRINT(DATE(2023,6,30),DATE(2027,11,30),DATE(2024,5,15),0.05,1000,1,1)': 'n:43.7731117598623',
        '=ACCRINT(DATE(2023,6,30),DATE(2027,11,30),DATE(2024,5,15),0.05,1000,2,1)': 'n:43.7158469945355',
        '=ACCRINT(DATE(2023,6,30),DATE(2027,11,30),DATE(2024,5,15),0.05,1000,4,0)': 'n:43.6111111111111',
        '=ACCRINT(DATE(2023,6,30),DATE(2027,11,30),DATE(2024,5,15),0.05,1000,4,1)': 'n:43.75',
    }),
    ('the decimal point is always written, also with no digit on either side', {
        '=TEXT(0,"#.#")': 's:.',
        '=TEXT(0.001,"#.#")': 's:.',
        '=TEXT(1E+10,"#.#")': 's:10000000000.',
        '=TEXT(-0.0004,"#.#")': 's:.',
        '=TEXT(99.995,"#.#")': 's:100.',
    }),
    ('a date or time that cannot be shown (negative, or past 9999) is #VALUE!', {
        '=TEXT(-1.5,"[h]:mm")': 'e:#VALUE!',
        '=TEXT(1E+10,"[h]:mm")': 'e:#VALUE!',
        '=TEXT(-0.0004,"[h]:mm")': 'e:#VALUE!',
    }),
    ('a fraction writes the whole number and blanks the empty fraction; a negative fraction keeps its minus', {
        '=TEXT(1E+10,"# ?/?")': 's:10000000000    ',
        '=TEXT(-0.0004,"# ?/?")': 's:-0    ',
    }),
    ("a surrogate code point is no character", {"=UNICHAR(55296)": "e:#N/A", "=UNICHAR(57343)": "e:#N/A"}),
    ("the 1900 date system's serial 0 is 0 January 1900", {
        '=TEXT(0.5,"d")': 's:0',
        '=TEXT(0.5,"dd")': 's:00',
        '=TEXT(0.5,"m")': 's:1',
        '=TEXT(0.5,"mm")': 's:01',
        '=TEXT(0.5,"mmm")': 's:Jan',
        '=TEXT(0.5,"mmmm")': 's:January',
        '=TEXT(0.5,"mmmmm")': 's:J',
        '=TEXT(0.5,"yy")': 's:00',
        '=TEXT(0.5,"yyyy")': 's:1900',
        '=TEXT(0.5,"m/d")': 's:1/0',
        '=TEXT(0.5,"yyyy-mm-dd hh:mm")': 's:1900-01-00 12:00',
        '=TEXT(0.5,"d-mmm-yy")': 's:0-Jan-00',
        '=TEXT(0.5,"dd/mm/yyyy")': 's:00/01/1900',
        '=TEXT(0.5,"mmm d")': 's:Jan 0',
    }),
    ('an elapsed time of a serial before 10000-01-01 is written in full', {
        '=TEXT(2958465.99999,"[ss]")': 's:255611462399',
        '=TEXT(2958465.99999,"[h]:mm:ss")': 's:71003183:59:59',
    }),
    ('the last two periods each take half of the book value left', {
        '=AMORDEGRC(2400,DATE(2024,8,19),DATE(2024,12,31),300,6,0.15,0)': 'n:158.0',
        '=AMORDEGRC(2400,DATE(2024,8,19),DATE(2024,12,31),300,6,0.15,1)': 'n:158.0',
        '=AMORDEGRC(2400,DATE(2024,8,19),DATE(2024,12,31),300,6,0.15,3)': 'n:158.0',
        '=AMORDEGRC(2400,DATE(2024,8,19),DATE(2024,12,31),300,6,0.15,4)': 'n:158.0',
    }),
    ("the odd last period's quasi-coupon periods run from the last interest date with its month-end rule, each counted by the basis (US 30/360 with its February rule under basis 0) over its own length", {
        '=ODDLPRICE(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,0.0405,100,1,0)': 'n:99.8447863064608',
        '=ODDLYIELD(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,99.5,100,1,0)': 'n:0.0475054454932062',
        '=ODDLPRICE(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,0.0405,100,2,0)': 'n:99.8447863064608',
        '=ODDLYIELD(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,99.5,100,2,0)': 'n:0.0475054454932062',
        '=ODDLPRICE(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,0.0405,100,4,0)': 'n:99.8345763905905',
        '=ODDLYIELD(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,99.5,100,4,0)': 'n:0.0472979981329738',
        '=ODDLPRICE(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,0.0405,100,4,1)': 'n:99.8343696397942',
        '=ODDLYIELD(DATE(2024,2,29),DATE(2024,8,31),DATE(2023,11,30),0.0375,99.5,100,4,1)': 'n:0.0472930927193528',
    }),
    ("a rate lost entirely in 1 + r leaves (1 + r)^n at 1 and no finite payment: #NUM!",
     {"=PMT(1E-17,12,1000)": "e:#NUM!", "=IPMT(1E-17,2,12,1000)": "e:#NUM!"}),
    ("the payments count: at a rate lost in 1 + r, (1 + r)^n - 1 is still n r for the values, where Calc takes it as 0",
     {"=PV(1E-17,12,100)": "n:-1200.0", "=FV(1E-17,12,-100,-1000)": "n:2200.0"}),
    ("the root to full precision (its price is 20 within 2e-15); Calc stops 6e-11 away",
     {"=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,20,100,2,0)": "n:0.319530587316186"}),
    ("a price above all the payments has a negative yield: the search runs down to -frequency",
     {"=YIELD(DATE(2024,2,29),DATE(2034,2,28),0.05,300,100,4,0)": "n:-0.0792350353112441"}),
    ("the exact rate, 2^365 - 1: the money doubles in a day", {"=XIRR({-100,200},{45000,45001})": "n:7.515336264876266e+109"}),
    ("the solver's further start values find the root Calc's iteration from the guess misses",
     {"=RATE(360,-1000,100000,0,0,-0.5)": "n:0.00968924582258193"}),
    ("Excel's own example of ODDFYIELD (7.72%); Calc refuses a first coupon past its schedule",
     {"=ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,0)":
      "n:0.0772455415978175"}),
    ("a date after 31 December 9999 is #NUM!", {"=DATE(9999,12,32)": "e:#NUM!"}),
    ("a text of more than 32,767 characters is #VALUE!", {
        '=REPT("ab",16384)': "e:#VALUE!", '=REPT("x",32768)': "e:#VALUE!",
        '=LEN(REPLACE(REPT("x",32767),1,0,"y"))': "e:#VALUE!", '=LEN(SUBSTITUTE(REPT("a",20000),"a","bb"))': "e:#VALUE!",
        '=LEN(CONCATENATE(REPT("x",32767),"y"))': "e:#VALUE!",
        '=LEN(TEXTJOIN(",",TRUE,REPT("x",20000),REPT("y",20000)))': "e:#VALUE!"}),
    ("a huge count or start reads as it is (a start beyond the text gives the empty text)", {
        '=LEFT("abc",1E+10)': "s:abc", '=RIGHT("abc",1E+10)': "s:abc", '=MID("abc",1E+10,1)': "s:",
        '=MID("abc",2,1E+10)': "s:bc"}),
    ("1E+299 rounded 300 places left of the point is 0", {"=LEN(DOLLAR(1E+299,-300))": "n:2.0"}),
    ("CODE gives the Windows-1252 code of the first character, 233 for e acute", {'=CODE(REPT("é",3))': "n:233.0"}),
    ("the value to full precision (30-digit arithmetic); Calc's is off in the ninth digit, or overflows",
     {"=BESSELK(5,50)": "n:3.3943222434301615e+42", "=BESSELI(713,0)": "n:6.705128263670996e+307"}),
    ("the exact rate is 0; Calc stops its iteration at 6.1e-11", {"=RATE(10,-100,1000)": "n:0.0"}),
    ("the exact value (rational arithmetic, logarithms to 60 digits): Calc loses digits in (1 + r)^n - 1 or ln(1 + r) at a tiny rate",
     {"=FV(1E-10,12,-100)": "n:1200.00000066", "=PV(1E-9,120,-100,0,1)": "n:11999.99928600003",
      "=RATE(12,-83.33333338750002,1000)": "n:1e-10", "=NPER(1E-10,-100,1000)": "n:10.0000000055",
      "=NPER(1E-9,-100,1000,0,1)": "n:10.000000045", "=NPER(-1E-10,-100,1000)": "n:9.9999999945",
      "=PDURATION(1E-10,1000,1000.001)": "n:9999.995000266865", "=RRI(96,10000,10000.0001)": "n:1.0416666541456798e-10",
      "=EFFECT(1E-9,12)": "n:1.0000000004583334e-09", "=NOMINAL(1E-9,12)": "n:9.999999995416667e-10",
      "=EFFECT(1E-12,365)": "n:1.0000000000004986e-12"}),
]:
    OVERRIDES.update({f: (t, _why) for f, t in _cases.items()})


def xlsx_formula(formula):
    """The formula as the package stores it: no "=", the later functions
    with their "_xlfn." prefix."""
    def prefix(m):
        name = m.group(1)
        return ("_xlfn." + name if name.upper() in PREFIXED else name) + "("
    return re.sub(r"(?<![\w.])([A-Z][A-Z0-9.]*)\(", prefix, formula[1:])


def escape_xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def data_cell_xml(ref, v):
    if isinstance(v, tuple):
        return '<c r="%s"><f>%s</f></c>' % (ref, v[1])
    if isinstance(v, bool):
        return '<c r="%s" t="b"><v>%d</v></c>' % (ref, 1 if v else 0)
    if isinstance(v, str):
        return '<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, escape_xml(v))
    return '<c r="%s"><v>%r</v></c>' % (ref, v)


def split_ref(ref):
    m = re.match(r"([A-Z]+)(\d+)$", ref)
    return m.group(1), int(m.group(2))


def cases():
    return [f for _, family in FAMILIES for f in family]


def write_book(path):
    rows = {}
    for ref, v in DATA.items():
        rows.setdefault(split_ref(ref)[1], []).append(data_cell_xml(ref, v))
    for i, formula in enumerate(cases(), start=1):
        asked = ASK.get(formula, formula)
        rows.setdefault(i, []).append('<c r="Z%d"><f>%s</f></c>' % (i, escape_xml(xlsx_formula(asked))))
    body = "".join('<row r="%d">%s</row>' % (r, "".join(rows[r])) for r in sorted(rows))
    sheet = DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, body)
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Edges" sheetId="1" r:id="rId1"/>'
                '</sheets></workbook>') % (MAIN, REL)
    write_package(path, [
        ("[Content_Types].xml", content_types([("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"),
                                                ("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml")])),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml")])),
        ("xl/worksheets/sheet1.xml", sheet)])


def escape(text):
    """Backslash, tab and line feed escaped; other control characters as \\xHH."""
    text = text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
    return re.sub(r"[\x00-\x1f\x7f]", lambda m: "\\x%02X" % ord(m.group(0)), text)


def value_token(v):
    if isinstance(v, bool):
        return "b:TRUE" if v else "b:FALSE"
    if isinstance(v, (int, float)):
        return "n:" + repr(float(v))
    if isinstance(v, tuple):
        return "e:" + v[0]
    return "s:" + escape(v)


def data_token(v):
    return "e:#N/A" if isinstance(v, tuple) else value_token(v)


def cell_token(cell, formula):
    kind = cell.FormulaResultType2  # 1 value, 2 text, 4 error
    if kind == 4 or cell.getError() != 0:
        text = cell.getString()
        if text.startswith("#"):
            return "e:" + text, ""
        return "e:" + own_error(formula), "Calc: %s, an error of its own kind" % text
    if kind == 2:
        return "s:" + escape(cell.getString()), ""
    value = cell.getValue()
    # A comparison or EXACT answers a truth value, which Calc gives as 1 or 0.
    if re.match(r"=EXACT\(", formula) or re.search(r"\)=[A-Z]", formula):
        return ("b:TRUE" if value != 0 else "b:FALSE"), ""
    return "n:" + repr(value), ""


def unescape(text):
    return re.sub(r"\\(x[0-9A-F]{2}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if len(m.group(1)) == 3 else
                  {"t": "\t", "n": "\n"}.get(m.group(1), m.group(1)), text)


def compare(csv_path):
    """Column Z of our engine's CSV of the book (General-formatted, so
    numbers to 1e-9) against the committed table; prints each difference
    and exits 1 when there is one."""
    import csv
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    with open(OUT, encoding="utf-8") as f:
        expected = [line.rstrip("\n").split("\t") for line in f if line.startswith("=")]
    differences = 0
    for i, (formula, _note, token) in enumerate(expected):
        got = rows[i][25] if i < len(rows) and len(rows[i]) > 25 else ""
        kind, body = token[0], token[2:]
        if kind == "n":
            try:
                same = abs(float(got) - float(body)) <= 1e-9 * max(1.0, abs(float(body)))
            except ValueError:
                same = False
        elif kind == "e":
            same = got.startswith("#") and (body == "*" or got == body)
        elif kind == "b":
            same = got == body
        else:
            same = got == unescape(body)
        if not same:
            differences += 1
            print("%s: want %s, got %r" % (formula, token, got))
    print("%d of %d formulas differ" % (differences, len(expected)))
    return 1 if differences else 0


def calculate_in_calc(book):
    """Has Calc open the package, recalculate it and writes the table."""
    import calc_bridge
    office, ctx = calc_bridge.connect()
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = calc_bridge.open_document(desktop, book)
    doc.calculateAll()
    sheet = doc.Sheets.getByIndex(0)
    lines = ["# formula\tnote\texpected (written by scripts/gen-calc-edge-function-vectors.py)"]
    for ref, v in DATA.items():
        lines.append("@%s\t%s" % (ref, data_token(v)))
    row = -1
    for name, family in FAMILIES:
        lines.append("# %s" % name)
        for formula in family:
            row += 1
            token, note = cell_token(sheet.getCellByPosition(25, row), formula)
            # What Calc gave: its token, or the text of an error of its own.
            calc = note.split(",")[0] if note.startswith("Calc: Err") else "Calc: " + token
            if formula in ASK:
                calc = "Calc: %s gives %s" % (ASK[formula], token)
                token, note = "e:*", calc
            if len(calc) > 80:
                calc = "%s... (%d characters)" % (calc[:40], len(calc) - 8)
            if formula in OVERRIDES:
                ours, reason = OVERRIDES[formula]
                note = "differs (%s): %s" % (calc, reason)
                token = ours
            lines.append("\t".join([formula, note, token]))
    doc.close(True)
    calc_bridge.end_office(office)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %d cases to %s" % (len(cases()), os.path.normpath(OUT)))


USAGE = """usage: gen-calc-edge-function-vectors.py [--book BOOK.xlsx]
       gen-calc-edge-function-vectors.py --write-book BOOK.xlsx
       gen-calc-edge-function-vectors.py --compare OURS.csv"""


def main():
    args = sys.argv[1:]
    if args and args[0] == "--write-book" and len(args) == 2:
        write_book(args[1])
        return 0
    if args and args[0] == "--compare" and len(args) == 2:
        return compare(args[1])
    if args and (args[0] != "--book" or len(args) != 2):
        sys.exit(USAGE)
    book = os.path.abspath(args[1]) if args else os.path.join(tempfile.mkdtemp(prefix="kg-edge-book-"), "edges.xlsx")
    write_book(book)
    calculate_in_calc(book)
    return 0


if __name__ == "__main__":
    sys.exit(main())
