#!/usr/bin/env python3
"""Writes workbooks of modest size (each under 6 MB) built to cost a reader,
the recalculation or the first layout as much time or memory as they can:
whole-sheet areas, long chains, deep nesting, fans of INDIRECT and OFFSET,
rules and validations over whole sheets, huge spans, cycles of names,
recursion, huge texts, many merges and styles.

  scripts/gen-hostile-books.py OUT_DIR [--scale S] [--only NAME,...]

--scale divides the counts (formula cells, rows, merges...) by S, so that
the same shapes come out small enough for a test (the books a test reads
are made with --scale 100 or more); the whole-sheet extents stay. Each
book's name says what it holds; `scripts/measure-hostile-books.sh` opens
each one with kg-sheet and tables the time and peak memory. Nothing here
is committed: the books are made when wanted.
"""
import argparse
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_fixture import col_name, write_package  # noqa: E402

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def rels(items):
    return ('<Relationships xmlns="%s">' % PKG_REL + "".join(
        '<Relationship Id="%s" Type="%s" Target="%s"/>' % i for i in items) + "</Relationships>")


def xlsx(path, sheets, names=(), styles=None, shared=None):
    """sheets: list of (name, sheet xml body inside <worksheet>)."""
    types = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
             + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                       for i in range(len(sheets)))
             + '</Types>')
    wb_rels = [("rId%d" % (i + 1), REL + "worksheet", "worksheets/sheet%d.xml" % (i + 1)) for i in range(len(sheets))]
    if styles is not None:
        wb_rels.append(("rIdS", REL + "styles", "styles.xml"))
    if shared is not None:
        wb_rels.append(("rIdT", REL + "sharedStrings", "sharedStrings.xml"))
    wb = ('<workbook %s><sheets>' % NS + "".join(
        '<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (esc(n), i + 1, i + 1) for i, (n, _) in enumerate(sheets))
        + '</sheets>')
    if names:
        wb += "<definedNames>" + "".join('<definedName name="%s">%s</definedName>' % (n, esc(v)) for n, v in names) + "</definedNames>"
    wb += "</workbook>"
    parts = [("[Content_Types].xml", types),
             ("_rels/.rels", rels([("rId1", REL + "officeDocument", "xl/workbook.xml")])),
             ("xl/workbook.xml", wb),
             ("xl/_rels/workbook.xml.rels", rels(wb_rels))]
    for i, (_, body) in enumerate(sheets):
        parts.append(("xl/worksheets/sheet%d.xml" % (i + 1), '<worksheet %s>%s</worksheet>' % (NS, body)))
    if styles is not None:
        parts.append(("xl/styles.xml", styles))
    if shared is not None:
        parts.append(("xl/sharedStrings.xml", shared))
    write_package(path, parts, compresslevel=9)


def cell_v(ref, v):
    return '<c r="%s"><v>%s</v></c>' % (ref, v)


def cell_f(ref, f, extra=""):
    return '<c r="%s"><f%s>%s</f></c>' % (ref, extra, esc(f))


def cell_spill(ref, f):
    """A dynamic-array formula (the cell's cm mark): without it a reader
    takes the formula for one from before spilling, as =@f."""
    return '<c r="%s" cm="1"><f t="array" ref="%s">%s</f></c>' % (ref, ref, esc(f))


def rows_xml(rows):
    """rows: dict row number -> list of cell xml, written in order."""
    return "".join('<row r="%d">%s</row>' % (r, "".join(rows[r])) for r in sorted(rows))


def column_formulas(col, first, count, formula):
    """`count` cells of one formula down `col` from row `first`: one shared
    formula (its master and followers), as a program fills a column."""
    letter = col_name(col)
    rows = {}
    last = first + count - 1
    rows[first] = [cell_f("%s%d" % (letter, first), formula,
                          ' t="shared" ref="%s%d:%s%d" si="%d"' % (letter, first, letter, last, col))]
    for r in range(first + 1, last + 1):
        rows[r] = ['<c r="%s%d"><f t="shared" si="%d"/></c>' % (letter, r, col)]
    return rows


def merge_rows(*parts):
    out = {}
    for p in parts:
        for r, cells in p.items():
            out.setdefault(r, []).extend(cells)
    # cells of a row must be in column order
    def col_of(cell):
        ref = cell.split('r="', 1)[1].split('"', 1)[0]
        letters = "".join(ch for ch in ref if ch.isalpha())
        n = 0
        for ch in letters:
            n = n * 26 + ord(ch) - 64
        return n
    for r in out:
        out[r].sort(key=col_of)
    return out


def data_column(col, count, last_row=None):
    """Numbers 1..count down `col`, and one more at `last_row` (the sheet's
    last row by default) so that a whole-column area reaches that far."""
    letter = col_name(col)
    rows = {r: [cell_v("%s%d" % (letter, r), r)] for r in range(1, count + 1)}
    if last_row:
        rows[last_row] = [cell_v("%s%d" % (letter, last_row), 1)]
    return rows


def sheet(rows, before="", after=""):
    return before + "<sheetData>" + rows_xml(rows) + "</sheetData>" + after


LAST_ROW = 1048576


def books(scale):
    def n(count):
        return max(2, count // scale)

    out = {}
    # Whole-column products: both columns reach the sheet's last row, so
    # every cell reads 2 x 1,048,576 values.
    out["sumproduct-columns.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW), data_column(1, 100, LAST_ROW),
        column_formulas(2, 1, n(20000), "SUMPRODUCT(A:A,B:B)"))))])
    # Whole-sheet sums over a used extent of the whole sheet.
    out["sum-whole-sheet.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW), {1: [cell_v("XFD1", 1)]},
        column_formulas(1, 2, n(20000), "SUM($A:$XFC)+COUNT($A:$XFC)"))))])
    # Array formulas over a million rows each.
    out["array-formulas.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW),
        {r: [cell_f("B%d" % r, "SUM(A1:A1048576*2+A1:A1048576)", ' t="array" ref="B%d"' % r)]
         for r in range(1, n(20000) + 1)})))])
    # A chain of cells, each the one above plus one.
    out["chain.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        {1: [cell_v("A1", 1)]}, column_formulas(0, 2, n(200000), "A1+1"))))])
    # Deep nesting: each cell nests 250 levels of parentheses and of calls.
    out["deep-nesting.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        column_formulas(0, 1, n(20000), "(" * 120 + "1" + ")" * 120 + "+" + "ABS(" * 120 + "1" + ")" * 120))))])
    # INDIRECT and OFFSET fans: every cell builds a whole-column area.
    out["indirect-offset-fan.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW),
        column_formulas(1, 1, n(20000), 'SUMPRODUCT(INDIRECT("A1:A1048576")*OFFSET($A$1,0,0,1048576,1))'))))])
    # A conditional format over the whole sheet whose formula sums a column,
    # over a used range of a hundred thousand cells.
    cf = ('<conditionalFormatting sqref="A1:XFD1048576"><cfRule type="expression" dxfId="0" priority="1">'
          '<formula>SUMPRODUCT($A$1:$A$1048576*1)&gt;A1</formula></cfRule></conditionalFormatting>'
          '<conditionalFormatting sqref="A1:XFD1048576"><cfRule type="colorScale" priority="2"><colorScale>'
          '<cfvo type="min"/><cfvo type="max"/><color rgb="FFFF0000"/><color rgb="FF00FF00"/></colorScale></cfRule>'
          '</conditionalFormatting>')
    dxf = ('<styleSheet %s><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
           '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
           '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="1"><xf/></cellXfs>'
           '<dxfs count="1"><dxf><font><b/></font></dxf></dxfs></styleSheet>' % NS)
    out["cf-whole-sheet.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        {r: [cell_v("%s%d" % (col_name(c), r), r * c) for c in range(10)] for r in range(1, n(10000) + 1)},
        {LAST_ROW: [cell_v("A%d" % LAST_ROW, 1)]}), after=cf))], styles=dxf)
    # A validation over the whole sheet whose list is a formula.
    dv = ('<dataValidations count="1"><dataValidation type="list" sqref="A1:XFD1048576">'
          '<formula1>OFFSET($A$1,0,0,COUNTA($A:$A),1)</formula1></dataValidation>'
          '<dataValidation type="custom" sqref="A1:XFD1048576"><formula1>SUMPRODUCT($A:$A)&gt;0</formula1></dataValidation>'
          '</dataValidations>')
    out["validation-whole-sheet.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        {r: [cell_v("%s%d" % (col_name(c), r), r) for c in range(10)] for r in range(1, n(10000) + 1)},
        {LAST_ROW: [cell_v("A%d" % LAST_ROW, 1)]}), after=dv))])
    # Many merged cells.
    merges = n(200000)
    out["merges.xlsx"] = lambda p: xlsx(p, [("S", sheet(
        {1: [cell_v("A1", 1)]},
        after='<mergeCells count="%d">' % merges + "".join(
            '<mergeCell ref="A%d:B%d"/>' % (2 * i + 1, 2 * i + 2) for i in range(merges)) + "</mergeCells>"))])
    # The last cell: one value, a cell holding only a format below and right
    # of it, and merged areas past both.
    fmt = ('<styleSheet %s><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
           '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
           '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
           '<cellXfs count="2"><xf/><xf numFmtId="10" applyNumberFormat="1"/></cellXfs></styleSheet>' % NS)
    out["last-cell.xlsx"] = lambda p: xlsx(p, [("S", sheet(
        {1: [cell_v("A1", 1)], 5: ['<c r="C5" s="1"/>']},
        after='<mergeCells count="2"><mergeCell ref="A10:D12"/><mergeCell ref="F2:H3"/></mergeCells>'))], styles=fmt)
    # 65,536 cell formats, each used once.
    nstyles = n(65536) if scale > 1 else 65536
    st = ('<styleSheet %s><numFmts count="%d">' % (NS, nstyles) + "".join(
        '<numFmt numFmtId="%d" formatCode="0.%s"/>' % (200 + i, "0" * (i % 30)) for i in range(nstyles))
        + '</numFmts><fonts count="%d">' % nstyles + "".join(
        '<font><sz val="%d"/><name val="F%d"/></font>' % (8 + i % 20, i) for i in range(nstyles))
        + '</fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="%d">' % nstyles + "".join(
        '<xf numFmtId="%d" fontId="%d" applyFont="1" applyNumberFormat="1"/>' % (200 + i, i) for i in range(nstyles))
        + '</cellXfs></styleSheet>')
    out["styles.xlsx"] = lambda p: xlsx(p, [("S", sheet(
        {r + 1: ['<c r="A%d" s="%d"><v>%d</v></c>' % (r + 1, r, r)] for r in range(nstyles)}))], styles=st)
    # Spans declared huge: every column wide and styled, every row styled,
    # the dimension the whole sheet, rows declaring whole-width spans.
    out["huge-spans.xlsx"] = lambda p: xlsx(p, [("S", sheet(
        {r: [cell_v("XFD%d" % r, r)] for r in range(1, n(100000) + 1)},
        before='<dimension ref="A1:XFD1048576"/><sheetFormatPr defaultRowHeight="15"/>'
               '<cols><col min="1" max="16384" width="3" customWidth="1" style="0"/></cols>')
        .replace("<row ", '<row spans="1:16384" ht="3" customHeight="1" '))])
    # Defined names in a long chain and in cycles, read by many cells.
    chain = [("n%d" % i, "n%d+1" % (i + 1)) for i in range(n(20000))] + [("n%d" % n(20000), "1")]
    cyc = [("c0", "c1+1"), ("c1", "c0+1")]
    out["name-cycles.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        column_formulas(0, 1, n(20000), "n0+c0"), column_formulas(1, 1, n(20000), "n%d" % (n(20000) // 2)))))],
        names=chain + cyc)
    # A recursive LAMBDA and recursion through LET.
    out["lambda-recursion.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        column_formulas(0, 1, n(20000), "F(1000000000)"),
        column_formulas(1, 1, n(20000), "LET(g,LAMBDA(f,x,IF(x=0,0,1+f(f,x-1))),g(g,1000000))"))))],
        names=[("F", "LAMBDA(x,IF(x=0,0,1+F(x-1)))")])
    # Huge texts: every cell the longest text a cell holds.
    out["rept-texts.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        column_formulas(0, 1, n(200000), 'REPT("x",32767)'),
        column_formulas(1, 1, 2, 'REPT(REPT("y",32767),32767)'))))])
    # TEXTJOIN over whole columns of texts.
    out["textjoin-columns.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW),
        column_formulas(1, 1, n(20000), 'LEN(TEXTJOIN(",",FALSE,A:A))'))))])
    # 3-D references over many sheets.
    nsheets = max(2, 250 // max(1, scale // 10))
    out["sheets-3d.xlsx"] = lambda p: xlsx(p, [("S%d" % i, sheet(merge_rows(
        data_column(0, 10, LAST_ROW),
        column_formulas(1, 1, n(200), "SUM(S0:S%d!A:A)" % (nsheets - 1)) if i == 0 else {})))
        for i in range(nsheets)])
    # Lookups of whole columns from every cell.
    out["lookups.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        data_column(0, 100, LAST_ROW),
        column_formulas(1, 1, n(20000), "MATCH(-1,A:A,0)+COUNTIF(A:A,\">0\")+XLOOKUP(-1,A:A,A:A,0)"))))])
    # SEQUENCE and MAKEARRAY building large arrays in many cells.
    out["big-arrays.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        column_formulas(0, 1, n(20000), "SUM(SEQUENCE(3000,3000))"),
        column_formulas(1, 1, n(2000), "SUM(MAKEARRAY(2000,2000,LAMBDA(r,c,r*c)))"))))])
    # Arrays spilled over the whole sheet: a million cells each, side by
    # side, none blocking another.
    grid = {}
    for k in range(n(2000)):
        r, c = 1 + (k // 16) * 1000, (k % 16) * 1000
        grid.setdefault(r, []).append(cell_spill("%s%d" % (col_name(c), r), "SEQUENCE(1000,1000)"))
    out["spilled-arrays.xlsx"] = lambda p: xlsx(p, [("S", sheet(grid))])
    # A book whose calculation on opening runs long (heavy sums in column D
    # while F1 is 1) beside a few light formulas, none with a cached value:
    # a short unsorted list in A with its tenfold in B, its sum in C1, a
    # product in E1 that only the full calculation sets, and a small array
    # spilled past the last stored row and column.
    heavy = n(20000)
    light = {r + 1: [cell_v("A%d" % (r + 1), v), cell_f("B%d" % (r + 1), "A%d*10" % (r + 1))]
             for r, v in enumerate([5, 3, 1, 4, 2])}
    light[1] += [cell_f("C1", "SUM(A:A)*10"), cell_f("E1", "6*7"), cell_v("F1", 1)]
    light[heavy - 2] = [cell_spill("Z%d" % (heavy - 2), "SEQUENCE(5,2)")]
    out["slow-open.xlsx"] = lambda p: xlsx(p, [("S", sheet(merge_rows(
        light, column_formulas(3, 1, heavy, "IF($F$1=1,SUM(SEQUENCE(3000,3000)),0)"))))])
    # Values kept in the file that its formulas do not give (a program
    # that saved it with calculation off): B1 = A1*3 kept as 5 beside
    # A1 = 2, C1 = B1+1 kept as 0. Only a full calculation sets them right.
    out["stale-values.xlsx"] = lambda p: xlsx(p, [("S", sheet({1: [
        cell_v("A1", 2), '<c r="B1"><f>A1*3</f><v>5</v></c>', '<c r="C1"><f>B1+1</f><v>0</v></c>']}))])
    # A long list as a user keeps one: numbers, texts, dates, a product,
    # a lookup of each row's key in a second sheet, and a column of SUMIFS
    # over whole columns, one call per key row.
    out["list-200k.xlsx"] = lambda p: list_book(p, n(200000), n(2000))
    # Delimited text: one line of many fields and many short lines.
    out["wide.csv"] = lambda p: open(p, "w").write(",".join(["1"] * (n(2000000))) + "\n")
    out["tall.csv"] = lambda p: open(p, "w").write("1\n" * n(2000000))
    # An OpenDocument sheet whose repeats cover the whole sheet.
    out["ods-repeats.ods"] = lambda p: ods(p)
    return out


def list_book(path, rows, sums, keys=997):
    """Sheet "List": A a number, B a small number, C a key text (shared,
    `keys` of them), D a date, E =A*B, F =VLOOKUP(C, Keys!A:B, 2, FALSE),
    and G1:G`sums` =SUMIFS(A:A,C:C,Ci). Sheet "Keys": each key and a rate."""
    shared = ('<sst %s count="%d" uniqueCount="%d">' % (NS, rows + keys, keys) + "".join(
        "<si><t>Item %d</t></si>" % k for k in range(keys)) + "</sst>")
    styles = ('<styleSheet %s><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
              '<cellXfs count="2"><xf/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>' % NS)
    body = []
    for r in range(1, rows + 1):
        cells = ('<c r="A%d"><v>%d</v></c><c r="B%d"><v>%s</v></c><c r="C%d" t="s"><v>%d</v></c>'
                 '<c r="D%d" s="1"><v>%d</v></c>' % (r, r, r, (r * 31) % 101 / 4, r, r % keys, r, 40000 + r % 3650))
        if r == 1:
            cells += ('<c r="E1"><f t="shared" ref="E1:E%d" si="0">A1*B1</f></c>'
                      '<c r="F1"><f t="shared" ref="F1:F%d" si="1">VLOOKUP(C1,Keys!A:B,2,FALSE)</f></c>' % (rows, rows))
        else:
            cells += '<c r="E%d"><f t="shared" si="0"/></c><c r="F%d"><f t="shared" si="1"/></c>' % (r, r)
        if r == 1:
            cells += '<c r="G1"><f t="shared" ref="G1:G%d" si="2">SUMIFS(A:A,C:C,C1)</f></c>' % sums
        elif r <= sums:
            cells += '<c r="G%d"><f t="shared" si="2"/></c>' % r
        body.append('<row r="%d">%s</row>' % (r, cells))
    data = "<sheetData>" + "".join(body) + "</sheetData>"
    keys_rows = "<sheetData>" + "".join(
        '<row r="%d"><c r="A%d" t="s"><v>%d</v></c><c r="B%d"><v>%s</v></c></row>' % (k + 1, k + 1, k, k + 1, (k % 50) / 100)
        for k in range(keys)) + "</sheetData>"
    xlsx(path, [("List", data), ("Keys", keys_rows)], styles=styles, shared=shared)


def ods(path):
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">'
               '<office:body><office:spreadsheet><table:table table:name="S">'
               '<table:table-column table:number-columns-repeated="16384"/>'
               '<table:table-row table:number-rows-repeated="1048576">'
               '<table:table-cell table:number-columns-repeated="16384" office:value-type="float" office:value="1">'
               '<text:p>1</text:p></table:table-cell></table:table-row>'
               '<table:table-row table:number-rows-repeated="1048576"><table:table-cell table:formula="of:=SUM([.A1:.A1048576])" '
               'table:number-columns-repeated="16384"/></table:table-row>'
               '</table:table></office:spreadsheet></office:body></office:document-content>')
    # The mimetype first and stored, as the format asks; every part dated
    # as write_package dates them, so the bytes depend on the content alone.
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr(zipfile.ZipInfo("META-INF/manifest.xml"),
                   '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                   '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                   '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
        z.writestr(zipfile.ZipInfo("content.xml"), content, compress_type=zipfile.ZIP_DEFLATED)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--scale", type=int, default=1)
    ap.add_argument("--only", default="")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    wanted = set(x for x in a.only.split(",") if x)
    for name, make in books(a.scale).items():
        if wanted and name not in wanted and name.split(".")[0] not in wanted:
            continue
        path = os.path.join(a.out, name)
        make(path)
        print("%-28s %9d bytes" % (name, os.path.getsize(path)))


if __name__ == "__main__":
    main()
