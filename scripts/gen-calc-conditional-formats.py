#!/usr/bin/python3
"""Numbers and texts shown by conditional number formats, as LibreOffice Calc
shows them, written once to components/numfmt/tests/data/calc_conditional_formats.tsv,
which the tests read.

Run by hand (it needs soffice on the path):
    python3 scripts/gen-calc-conditional-formats.py

It writes a workbook of its own (one row a case: the value in column A with
the case's format), has a headless Calc convert it to CSV with the cells'
texts as shown, and writes each case's line:

    code <TAB> value <TAB> Calc's text <TAB> expected text <TAB> note

A value is n:<number> or s:<text>. The expected text is Calc's unless
OURS below gives this system's own with the reason, which the note holds.
"""
import csv
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from xlsx_fixture import DECL, MAIN, REL, content_types, rels, write_package  # noqa: E402

OUT = os.path.join(HERE, "..", "components", "numfmt", "tests", "data", "calc_conditional_formats.tsv")
OFFICE_RUN = os.path.join(HERE, "office_run.py")

CASES = [
    # The first section's condition alone; the second section takes the rest.
    ("[<-5]0;0", [-7.25, -5, -3, 0, 7.25]),
    ("[<0]0;0", [-7.25, 0, 3]),
    ("[<=0]0;0", [-7.25, 0]),
    ("[<=-1]0.00;0", [-1, -0.5]),
    ('[<1000]0;0.0,"k"', [-7.25, 999.5, 1000, 1234567]),
    ("[>=1000]0.0;0", [-7.25, 1000, 999.99]),
    ('[=0]"nil";0', [0, -0.0, -2]),
    ('[=-3]"minus three";0.0', [-3, -4]),
    ("[>=1E3]0;0.0", [1000, -1000]),
    ("[<0.5]0.00;0.0", [0.25, 0.5, -0.25, 0.004, -0.004]),
    ("[<>0]0.0;\"zero\"", [0, 2, -2]),
    ('[<0]"neg";"nonneg"', [-0.0, -1e-300]),
    ("[>=1]0;0", [-2, 0.5]),
    ("[>=-1]0;0", [-2]),
    ("[>0]0;0", [-3, 0]),
    ('[>0]"up";[<=0]"down"', [-1, 0]),
    ("[=0]?;#,##0.00", [-12.3]),
    # The second section's condition alone; the first takes the rest.
    ("0;[<5]0.0", [2, -2, 7]),
    ("0;[<-5]0.0", [-7.25, -3]),
    ("0.0;[>100]0", [500, 50, -50]),
    # Both conditions, and a third section for what neither takes.
    ("[>5]0;[<-5]0;0.0", [-7, -3, 0, 7, 5]),
    ("[>5]0;[>-5]0;0.0", [-3, -7]),
    ("[<-5]0;[<5]0.0;0.00", [-7, -3, 7]),
    ("[Red][>=100]0;[Blue][<0]0.0;0.00", [150, -2.5, 50, 0]),
    ('[>=1000000]0.0,,"M";[>=1000]0.0,"K";0', [2500000, 5000, -5000, 999]),
    ('[<0]"neg";[>0]"pos";"zero"', [-1, 1, 0]),
    ("[>100]0.0;[<0]0.00", [5, -3, 150]),
    ("[=1]0.0;[=2]0.00;0", [1, 2, 3, -1]),
    ('[>=1000000]0.0,,"M";[>0]0.0,"K";"-"', [-5, 0, 5000]),
    ("[<=-25]General;[>=25]General;General", [-25, -3, 30]),
    # A text section after conditional ones.
    ('[>=100]0;[<0]-0.0;0.00;"t:"@', [150, -2, 5, "abc"]),
    ("[<-5]0;@", [-7.25, 3, "abc"]),
    # One numeric section: a failed condition falls back to General.
    ("[<-5]0", [-7.25, -3]),
    ("[>0]0.0", [-3, 2]),
    # Other kinds of section chosen by a condition.
    ("[<1]hh:mm;0.00", [0.5, -0.5, 2]),
    ("[<0]# ?/?;0.0", [-1.25, 1.25]),
    ("[>=1E6]0.00E+00;0", [123456789, -123456789, 1e300]),
]

# Why this system shows another text than Calc.
SHARED = ("zero or positive numbers also reach the section, which therefore cannot carry a literal minus: "
          "a negative number keeps its own; Calc drops it in a second or third section and under [<=0]")
ONLY_NEGATIVE = ("only negative numbers reach the section: it shows the absolute value, its minus written as "
                 "literal text, as Calc does under [<0]; Calc signs a first section chosen by another condition")
GENERAL = ("the one numeric section's condition fails: General, with its minus; Calc drops the minus")
SECOND_ONLY = ("only the second section has a condition: it takes the numbers that meet it, the first section "
               "the rest; Calc keeps to the first section or shows General")
NEGATIVE_TIME = "a negative number in a time section positive numbers share cannot be shown"

# Cases where this system shows another text than Calc: (code, value text) →
# (our text, reason).
OURS = {
    ("[<-5]0;0", "n:-7.25"): ("7", ONLY_NEGATIVE),
    ("[<-5]0;0", "n:-5.0"): ("-5", SHARED),
    ("[<-5]0;0", "n:-3.0"): ("-3", SHARED),
    ("[<=-1]0.00;0", "n:-1.0"): ("1.00", ONLY_NEGATIVE),
    ("[<=-1]0.00;0", "n:-0.5"): ("-1", SHARED),
    ("[>=1000]0.0;0", "n:-7.25"): ("-7", SHARED),
    ('[=0]"nil";0', "n:-2.0"): ("-2", SHARED),
    ('[=-3]"minus three";0.0', "n:-4.0"): ("-4.0", SHARED),
    ("[>=1E3]0;0.0", "n:-1000.0"): ("-1000.0", SHARED),
    ("0;[<5]0.0", "n:2.0"): ("2.0", SECOND_ONLY),
    ("0;[<5]0.0", "n:-2.0"): ("-2.0", SECOND_ONLY),
    ("0;[<-5]0.0", "n:-7.25"): ("7.3", SECOND_ONLY),
    ("0.0;[>100]0", "n:50.0"): ("50.0", SECOND_ONLY),
    ("0.0;[>100]0", "n:-50.0"): ("-50.0", SECOND_ONLY),
    ("[>5]0;[<-5]0;0.0", "n:-3.0"): ("-3.0", SHARED),
    ("[>5]0;[>-5]0;0.0", "n:-3.0"): ("-3", SHARED),
    ("[<-5]0;[<5]0.0;0.00", "n:-7.0"): ("7", ONLY_NEGATIVE),
    ("[<-5]0;[<5]0.0;0.00", "n:-3.0"): ("-3.0", SHARED),
    ('[>=1000000]0.0,,"M";[>=1000]0.0,"K";0', "n:-5000.0"): ("-5000", SHARED),
    ("[=1]0.0;[=2]0.00;0", "n:-1.0"): ("-1", SHARED),
    ("[<-5]0", "n:-3.0"): ("-3", GENERAL),
    ("[>0]0.0", "n:-3.0"): ("-3", GENERAL),
    ("[<1]hh:mm;0.00", "n:-0.5"): ("########", NEGATIVE_TIME),
    ("[>=1E6]0.00E+00;0", "n:-123456789.0"): ("-123456789", SHARED),
    ("[<=0]0;0", "n:-7.25"): ("-7", SHARED),
    ("[>=1]0;0", "n:-2.0"): ("-2", SHARED),
    ("[>0]0;0", "n:-3.0"): ("-3", SHARED),
    ('[>0]"up";[<=0]"down"', "n:-1.0"): ("-down", SHARED),
    ("[=0]?;#,##0.00", "n:-12.3"): ("-12.30", SHARED),
    ('[>=1000000]0.0,,"M";[>0]0.0,"K";"-"', "n:-5.0"): ("--", SHARED),
    ("[<=-25]General;[>=25]General;General", "n:-25.0"): ("25", ONLY_NEGATIVE),
    ("[<=-25]General;[>=25]General;General", "n:-3.0"): ("-3", SHARED),
}


def cell_xml(row, value, style):
    ref = "A%d" % row
    if isinstance(value, str):
        return '<c r="%s" s="%d" t="inlineStr"><is><t>%s</t></is></c>' % (ref, style, escape(value))
    return '<c r="%s" s="%d"><v>%r</v></c>' % (ref, style, float(value))


def write_book(path, rows):
    codes = []
    for code, _ in rows:
        if code not in codes:
            codes.append(code)
    num_fmts = "".join('<numFmt numFmtId="%d" formatCode="%s"/>' % (164 + i, escape(c, {'"': "&quot;"}))
                       for i, c in enumerate(codes))
    xfs = "".join('<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
                  % (164 + i) for i in range(len(codes)))
    styles = (DECL + '<styleSheet xmlns="%s">'
              '<numFmts count="%d">%s</numFmts>'
              '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
              '<borders count="1"><border/></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="%d"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>%s</cellXfs>'
              '</styleSheet>') % (MAIN, len(codes), num_fmts, len(codes) + 1, xfs)
    cells = "".join('<row r="%d">%s</row>' % (i + 1, cell_xml(i + 1, v, 1 + codes.index(c)))
                    for i, (c, v) in enumerate(rows))
    sheet = DECL + '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, cells)
    workbook = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Cases" sheetId="1" r:id="rId1"/>'
                '</sheets></workbook>') % (MAIN, REL)
    write_package(path, [
        ("[Content_Types].xml", content_types([("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"),
                                                ("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml"),
                                                ("/xl/styles.xml", "spreadsheetml.styles+xml")])),
        ("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                             ("rId2", "styles", "styles.xml")])),
        ("xl/worksheets/sheet1.xml", sheet),
        ("xl/styles.xml", styles)])


def value_text(value):
    return "s:" + value if isinstance(value, str) else "n:" + repr(float(value))


def main():
    rows = [(code, v) for code, values in CASES for v in values]
    with tempfile.TemporaryDirectory() as tmp:
        book = os.path.join(tmp, "cases.xlsx")
        write_book(book, rows)
        # Field 9 of the filter options: the cells' texts as shown.
        subprocess.run([sys.executable, OFFICE_RUN, "120", "soffice", "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,true", "--outdir", tmp,
                        book], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "cases.csv"), encoding="utf-8", newline="") as f:
            shown = [r[0] if r else "" for r in csv.reader(f)]
    shown += [""] * (len(rows) - len(shown))
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("# code\tvalue\tcalc\texpected\tnote (written by scripts/gen-calc-conditional-formats.py)\n")
        for (code, value), calc in zip(rows, shown):
            expected, note = OURS.get((code, value_text(value)), (calc, ""))
            out.write("\t".join([code, value_text(value), calc, expected, note]) + "\n")


if __name__ == "__main__":
    main()
