#!/usr/bin/python3
"""A book of everything LibreOffice Calc writes into a spreadsheet package,
made by Calc, taken through kg-sheet and read back by Calc, in one start of
the office:

    /usr/bin/python3 scripts/calc_whole_book.py KG_SHEET OUT_DIR

The book: sheet "Data" (a merged title, fonts, fills, borders, wrapped and
turned texts, number formats, column widths and row heights, hidden,
grouped and folded rows and columns, a note, a text of formatted runs,
hyperlinks to a web page and to a cell, formulas reading another sheet, a
name and an array, list and whole-number validations with input and error
messages, conditional formats by value, by formula, by rank, average,
duplicates and text, a colour scale and a data bar, frozen panes, a tab
colour, a landscape page with margins, print area, title rows, header,
footer, scale and breaks, names of the book and of the sheet), sheet "List"
(a filter with a criterion), sheet "Locked" (protected with a password),
sheet "Guarded" (protected without one, right to left), a very hidden sheet,
sheet "More" (number formats of many kinds, a text among a number's
digits, a text repeated to fill its cell, validations of every kind,
stacked text, marked runs in two paragraphs, a shown note, mail and
in-sheet links, unlocked cells and hidden formulas, formulas of many
kinds, one name of the book and one of the sheet under the same name,
whole-column and whole-row looks, a page fitted to its width with fields
in header and footer) and a sheet whose name needs quoting (texts that
need escaping, numbers at the ends of a double); days are counted from
1904.

Calc saves it as OUT_DIR/calc.xlsx and OUT_DIR/calc.ods; kg-sheet converts
the package to ours.xlsx, saves it after typing one value into one cell as
edited.xlsx (in which only that cell may differ), and converts the package
to ours.json and from there to json.xlsx,
and the OpenDocument book to ods.xlsx. Calc reports what it finds in each
(scripts/calc_user_book_features.py, and the outline groups, the
validations' titles and alert styles, the runs' fonts, the protection of
sheets and cells, page breaks, note authors, header heights and even-page
headers) into OUT_DIR/<file>.report.json. The script prints kg-sheet's
messages and every difference between Calc's own package and each of ours,
and between the data, looks, layout and page setup of Calc's OpenDocument
book and of our package of it, but those the READMEs name as not kept; it
exits 1 when kg-sheet fails or a difference is found.

Calc writes no view settings for a hidden document, nor the password it
was given through its API, and has no very hidden sheets, so the frozen
panes, the password and the very hidden sheet are put into its package as
Excel writes them. Colour scales, data bars and the
rules by rank, average, duplicates and text are not made through Calc's
API: they are written into a flat OpenDocument copy of the book, which
Calc then reads and saves."""
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop
fill = bridge.fill_cells
user_book = bridge.load_script("calc_user_book_features")
variant = user_book.variant
col_row = user_book.col_row

import uno  # noqa: E402  (python3-uno)


def enum(type_name, value):
    return uno.Enum(type_name, value)


def address(sheet, ref):
    return sheet.getCellRangeByName(ref).getRangeAddress()


def line(width, colour):
    border = uno.createUnoStruct("com.sun.star.table.BorderLine2")
    border.LineWidth = width
    border.Color = colour
    return border


def format_key(doc, text):
    formats = doc.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = formats.queryKey(text, locale, False)
    return key if key != -1 else formats.addNew(text, locale)


def add_link(doc, cell, url, text):
    field = doc.createInstance("com.sun.star.text.TextField.URL")
    field.URL = url
    field.Representation = text
    cell.insertTextContent(cell.createTextCursor(), field, False)


def put_runs(cell):
    """"plain " then "bold italic serif" in DejaVu Serif 13, bold, italic,
    dark blue."""
    text = cell.getText()
    cursor = text.createTextCursor()
    text.insertString(cursor, "plain ", False)
    text.insertString(cursor, "bold italic serif", False)
    cursor.goLeft(len("bold italic serif"), True)
    cursor.CharWeight = 150.0
    cursor.CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    cursor.CharFontName = "DejaVu Serif"
    cursor.CharHeight = 13.0
    cursor.CharColor = 0x1F3864


def make_data(doc, sheet):
    fill(sheet, {"A1": "Quarterly sales",
                 "A2": "Region", "B2": "Q1", "C2": "Q2", "D2": "Total", "E2": "Share", "F2": "Doubled", "G2": "Kind",
                 "H2": "Since"})
    for r, (region, q1, q2, kind) in enumerate([("North", 10, 12, "a"), ("South", 7, 9, "b"), ("East", 4, 5, "a"),
                                                ("West", 15, 3, "c")], 3):
        fill(sheet, {"A%d" % r: region, "B%d" % r: q1, "C%d" % r: q2, "D%d" % r: "=B%d+C%d" % (r, r),
                     "E%d" % r: "=D%d/SUM($D$3:$D$6)" % r, "G%d" % r: kind, "H%d" % r: 45000 + r * 31})
    sheet.getCellRangeByName("F3:F6").setArrayFormula("B3:B6*2")
    fill(sheet, {"A8": "sum of Q1", "B8": "=SUM(Firsts)", "C8": "=List.B2+List.B3", "D8": "=B8*Rate",
                 "E8": "=SUMPRODUCT(B3:B6;C3:C6)", "A9": "hidden row", "A10": "web", "A11": "cell",
                 "A13": "a text long enough to wrap in its column", "A14": "turned"})
    add_link(doc, sheet.getCellRangeByName("B10"), "https://example.com/sales?q=1", "sales page")
    add_link(doc, sheet.getCellRangeByName("B11"), "#List.A1", "the list")
    put_runs(sheet.getCellRangeByName("A12"))
    sheet.getCellRangeByName("A1:H1").merge(True)
    title = sheet.getCellRangeByName("A1")
    title.CharFontName = "DejaVu Sans"
    title.CharHeight = 14.0
    title.CharWeight = 150.0
    title.HoriJustify = enum("com.sun.star.table.CellHoriJustify", "CENTER")
    title.CellBackColor = 0xDDEBF7
    head = sheet.getCellRangeByName("A2:H2")
    head.CharWeight = 150.0
    head.CharColor = 0xFFFFFF
    head.CellBackColor = 0x305496
    head.BottomBorder = line(53, 0x000000)
    body = sheet.getCellRangeByName("A3:H6")
    body.LeftBorder = line(9, 0x808080)
    body.RightBorder = line(9, 0x808080)
    sheet.getCellRangeByName("B3:D6").NumberFormat = format_key(doc, "#,##0.00")
    sheet.getCellRangeByName("E3:E6").NumberFormat = format_key(doc, "0.0%")
    sheet.getCellRangeByName("H3:H6").NumberFormat = format_key(doc, "YYYY-MM-DD")
    sheet.getCellRangeByName("D8").NumberFormat = format_key(doc, '#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]')
    sheet.getCellRangeByName("A3:A6").CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    sheet.getCellRangeByName("A3:A6").CharFontName = "Liberation Serif"
    sheet.getCellRangeByName("A13").IsTextWrapped = True
    sheet.getCellRangeByName("A14").RotateAngle = 3000
    sheet.Columns.getByIndex(0).Width = 3500
    sheet.Columns.getByIndex(7).Width = 2600
    sheet.Rows.getByIndex(0).Height = 900
    sheet.Rows.getByIndex(12).Height = 1100
    sheet.Rows.getByIndex(8).IsVisible = False
    sheet.Columns.getByIndex(9).IsVisible = False
    fill(sheet, {"J1": "hidden column", "K1": "after"})
    # Groups: rows 3 to 6 inside rows 3 to 7, columns B and C.
    sheet.group(address(sheet, "A3:A7"), enum("com.sun.star.table.TableOrientation", "ROWS"))
    sheet.group(address(sheet, "A3:A6"), enum("com.sun.star.table.TableOrientation", "ROWS"))
    sheet.group(address(sheet, "B1:C1"), enum("com.sun.star.table.TableOrientation", "COLUMNS"))
    # A group of columns shown folded.
    sheet.group(address(sheet, "L1:M1"), enum("com.sun.star.table.TableOrientation", "COLUMNS"))
    sheet.hideDetail(address(sheet, "L1:M1"))
    sheet.Annotations.insertNew(sheet.getCellRangeByName("B3").CellAddress, "checked by Ann\nsecond line")
    sheet.TabColor = 0x70AD47
    validate(sheet, "G3:G6", "LIST", "", '"a";"b";"c"', error=("Kind", "pick a, b or c", "STOP"))
    validate(sheet, "B3:C6", "WHOLE", "BETWEEN", "0", "100", prompt=("Sales", "a whole number, 0 to 100"),
             error=("Out of range", "0 to 100 only", "WARNING"))
    styles = doc.StyleFamilies.getByName("CellStyles")
    for name, back in (("High", 0xFFC7CE), ("Low", 0xC6EFCE)):
        style = doc.createInstance("com.sun.star.style.CellStyle")
        styles.insertByName(name, style)
        style.CellBackColor = back
    add_condition(sheet, "D3:D6", "GREATER", "20", "High")
    add_condition(sheet, "A3:A6", "FORMULA", "$G3=\"a\"", "Low")
    page = doc.createInstance("com.sun.star.style.PageStyle")
    doc.StyleFamilies.getByName("PageStyles").insertByName("Sales report", page)
    page.IsLandscape = True
    page.Width, page.Height = 29700, 21000
    page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin = 1200, 1800, 2500, 2000
    page.PageScale = 85
    page.CenterHorizontally = True
    set_page_texts(page, ("Sales", "", "internal"), ("", "end of report", ""))
    sheet.PageStyle = "Sales report"
    sheet.setPrintAreas((address(sheet, "A1:H14"),))
    sheet.PrintTitleRows = True
    sheet.TitleRows = address(sheet, "A2:H2")
    at = sheet.getCellRangeByName("A1").CellAddress
    doc.NamedRanges.addNewByName("Firsts", "$Data.$B$3:$B$6", at, 0)
    sheet.NamedRanges.addNewByName("Rate", "0.2", at, 0)


def put_marked_runs(cell):
    """Two paragraphs: "E=mc" with a raised "2", then "struck" struck out
    and "underlined" underlined twice."""
    text = cell.getText()
    cursor = text.createTextCursor()
    text.insertString(cursor, "E=mc2", False)
    text.insertControlCharacter(cursor, 0, False)  # a paragraph break
    text.insertString(cursor, "struck underlined", False)
    for start, length, look in ((4, 1, {"CharEscapement": 33, "CharEscapementHeight": 58}),
                                (6, 6, {"CharStrikeout": 1}), (13, 10, {"CharUnderline": 2})):
        cursor.gotoStart(False)
        cursor.goRight(start, False)
        cursor.goRight(length, True)
        for name, value in look.items():
            cursor.setPropertyValue(name, value)


def validate(sheet, ref, kind, operator="", formula1="", formula2="", blank=True, show_list=None, prompt=None,
             error=("", "not allowed here", "INFO")):
    """A validation of `kind` over `ref`; `prompt` the input message's
    (title, text), `error` the error message's (title, text, alert)."""
    rng = sheet.getCellRangeByName(ref)
    v = rng.Validation
    v.Type = enum("com.sun.star.sheet.ValidationType", kind)
    if operator:
        v.Operator = enum("com.sun.star.sheet.ConditionOperator", operator)
    v.Formula1 = formula1
    v.Formula2 = formula2
    v.IgnoreBlankCells = blank
    if show_list is not None:
        v.ShowList = show_list
    if prompt:
        v.ShowInputMessage = True
        v.InputTitle, v.InputMessage = prompt
    v.ShowErrorMessage = True
    v.ErrorTitle, v.ErrorMessage = error[:2]
    v.ErrorAlertStyle = enum("com.sun.star.sheet.ValidationAlertStyle", error[2])
    rng.Validation = v


def add_condition(sheet, ref, operator, formula1, style, formula2=""):
    rng = sheet.getCellRangeByName(ref)
    cf = rng.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", operator)),
               prop("Formula1", formula1), prop("Formula2", formula2), prop("StyleName", style)))
    rng.ConditionalFormat = cf


def set_page_texts(page, header, footer):
    """The header's and the footer's (left, centre, right) texts."""
    for kind, texts in (("Header", header), ("Footer", footer)):
        setattr(page, kind + "IsOn", True)
        content = getattr(page, "RightPage%sContent" % kind)
        for part, text in zip((content.LeftText, content.CenterText, content.RightText), texts):
            part.String = text
        setattr(page, "RightPage%sContent" % kind, content)


def make_more(doc, sheet):
    fill(sheet, {"A1": 0.125, "A2": 1234567.891, "A3": "text format", "A4": 1.75, "A5": -1234.5, "A6": 1500000,
                 "A7": 44927.5, "A8": 0.5,
                 "B1": 3, "B2": 2.5, "B3": "abc", "B4": 45000, "B5": 4, "B6": "kiwi",
                 "C1": "=IF(B1>2;\"big\";\"small\")", "C2": '=VLOOKUP("Cy";List.A2:C5;2;0)',
                 "C3": '=TEXT(A7;"yyyy-mm-dd")&" "&UPPER(B3)', "C4": "=ROUND(Rate*100;0)",
                 "C5": "=Rate", "C6": "=SUM(Data.B3:C6)", "C7": "=COUNTIF(List.C2:C5;\"red\")",
                 "C8": "=ISERROR(1/0)", "C9": "=DATE(2025;3;4)", "D1": "stacked", "D2": "noted"})
    codes = ["# ?/?", "0.00E+00", "@", "[HH]:MM", "#,##0.00_);[RED](#,##0.00)", '0.0,,"M"',
             "DD MMM YYYY HH:MM", "0%"]
    for row, code in enumerate(codes, 1):
        sheet.getCellRangeByName("A%d" % row).NumberFormat = format_key(doc, code)
    sheet.getCellRangeByName("C9").NumberFormat = format_key(doc, "NNNN, D. MMMM YYYY")
    # A text among a number's digits, and a text repeated to fill its cell.
    fill(sheet, {"A9": 1234, "H4": "ab"})
    sheet.getCellRangeByName("A9").NumberFormat = format_key(doc, '0"-"00')
    sheet.getCellRangeByName("H4").HoriJustify = enum("com.sun.star.table.CellHoriJustify", "REPEAT")
    sheet.getCellRangeByName("E1:E4").setArrayFormula("List.B2:B5*Rate")
    sheet.getCellRangeByName("F1:G2").setArrayFormula("MMULT(B1:B2;TRANSPOSE(B1:B2))")
    stacked = sheet.getCellRangeByName("D1")
    stacked.Orientation = enum("com.sun.star.table.CellOrientation", "STACKED")
    stacked.VertJustify = 2  # centre
    stacked.CharUnderline = 1
    stacked.CharStrikeout = 1
    stacked.CharColor = 0xC00000
    stacked.CharHeight = 8.0
    stacked.ShrinkToFit = True
    put_marked_runs(sheet.getCellRangeByName("D3"))
    note = sheet.Annotations
    note.insertNew(sheet.getCellRangeByName("D2").CellAddress, "shown note")
    sheet.getCellByPosition(3, 1).Annotation.IsVisible = True
    add_link(doc, sheet.getCellRangeByName("D4"), "mailto:sales@example.com?subject=Figures", "write to us")
    add_link(doc, sheet.getCellRangeByName("D5"), "#More.A1", "top of this sheet")
    validate(sheet, "B1", "DECIMAL", "GREATER", "$Data.$B$3")
    validate(sheet, "B2", "TEXT_LEN", "LESS_EQUAL", "5", blank=False)
    validate(sheet, "B3", "DATE", "BETWEEN", "DATE(2025;1;1)", "DATE(2025;12;31)")
    validate(sheet, "B4", "CUSTOM", "", "MOD(B4;2)=0")
    validate(sheet, "B5", "LIST", "", "$List.$A$2:$A$5", show_list=0)
    validate(sheet, "B6", "TIME", "LESS", "0.5")
    for ref, operator, f1, f2 in (("A1:A8", "BETWEEN", "1", "100"), ("B1:B2", "NOT_EQUAL", "3", ""),
                                  ("C1:C2", "EQUAL", '"big"', "")):
        add_condition(sheet, ref, operator, f1, "High", f2)
    protection = uno.createUnoStruct("com.sun.star.util.CellProtection")
    protection.IsLocked = False
    sheet.getCellRangeByName("B1:B6").CellProtection = protection
    hidden = uno.createUnoStruct("com.sun.star.util.CellProtection")
    hidden.IsLocked = True
    hidden.IsFormulaHidden = True
    sheet.getCellRangeByName("C1:C9").CellProtection = hidden
    sheet.protect("")
    for c, width in enumerate((2400, 3300, 5200, 1200)):
        sheet.Columns.getByIndex(c).Width = width
    sheet.Rows.getByIndex(2).Height = 1400
    sheet.TabColor = 0x7030A0
    at = sheet.getCellRangeByName("A1").CellAddress
    # A name of the book and one of this sheet under the same name.
    doc.NamedRanges.addNewByName("Rate", "0.25", at, 0)
    sheet.NamedRanges.addNewByName("Rate", "0.5", at, 0)
    fill(sheet, {"H1": "=TRUE()", "H2": "=SUM(Firsts)*Rate", "H3": "=1>2",
                 # Texts of other scripts, a text of two lines, a number kept as text.
                 "A10": "Ελληνικά, 日本語, עברית, emoji \U0001F600", "A11": "first line\nsecond line",
                 "A12": "0123",
                 # References across sheets, whole columns and rows, constants.
                 "B10": "=SUM($Data.B3:$List.B3)", "B11": "=SUM(A:A)", "B12": "=SUM($List.2:2)",
                 "B13": "=SUMPRODUCT({1;2;3};{4;5;6})", "B14": "=INDEX({1;2|3;4};2;1)",
                 "B15": '=INDIRECT("List.B"&2)+OFFSET(A1;3;0)', "B16": '=IF(B1>100;"x";"")',
                 "B17": "=NA()", "B18": '=IFERROR(1/0;"none")', "B19": "=SUMIFS(List.B2:B5;List.C2:C5;\"red\")",
                 "B20": "=CONCATENATE(\"a\";\"b\")&TEXTJOIN(\",\";1;List.A2:A5)"})
    sheet.getCellRangeByName("A12").NumberFormat = format_key(doc, "@")
    sheet.getCellRangeByName("A11").IsTextWrapped = True
    sheet.getCellRangeByName("D10:E12").merge(True)
    sheet.getCellRangeByName("D10").String = "merged block"
    sheet.getCellRangeByName("D10:E12").TopBorder = line(26, 0x0070C0)
    sheet.getCellRangeByName("D10:E12").BottomBorder = line(26, 0x0070C0)
    sheet.getCellRangeByName("D10").VertJustify = 2
    sheet.getCellRangeByName("D10").HoriJustify = enum("com.sun.star.table.CellHoriJustify", "CENTER")
    # Looks of whole columns and rows, beyond the cells that hold anything.
    sheet.Columns.getByIndex(10).CharWeight = 150.0
    sheet.Columns.getByIndex(10).CellBackColor = 0xFCE4D6
    sheet.Rows.getByIndex(19).CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    sheet.Rows.getByIndex(19).CharColor = 0x375623
    shadowed = sheet.getCellRangeByName("D6")
    shadowed.String = "shadow and outline"
    shadowed.CharShadowed = True
    shadowed.CharContoured = True
    sheet.Rows.getByIndex(11).IsStartOfNewPage = True
    sheet.Columns.getByIndex(5).IsStartOfNewPage = True
    page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
    page.Width, page.Height = 21590, 27940
    page.PrintGrid = True
    page.PrintHeaders = True
    page.CenterVertically = True
    page.ScaleToPagesX, page.ScaleToPagesY = 1, 0
    page.HeaderIsOn = True
    header = page.RightPageHeaderContent
    cursor = header.CenterText.createTextCursor()
    header.CenterText.insertTextContent(cursor, doc.createInstance("com.sun.star.text.TextField.SheetName"), False)
    page.RightPageHeaderContent = header
    page.FooterIsOn = True
    page.HeaderIsShared = False
    left = page.LeftPageHeaderContent
    left.LeftText.String = "even pages"
    page.LeftPageHeaderContent = left
    footer = page.RightPageFooterContent
    text = footer.RightText
    cursor = text.createTextCursor()
    text.insertString(cursor, "page ", False)
    text.insertTextContent(cursor, doc.createInstance("com.sun.star.text.TextField.PageNumber"), False)
    text.insertString(cursor, " of ", False)
    text.insertTextContent(cursor, doc.createInstance("com.sun.star.text.TextField.PageCount"), False)
    page.RightPageFooterContent = footer


def make_odd_names(doc, sheets):
    """A sheet whose name needs quoting, read by formulas, a name and a
    print area, with texts that need escaping in markup and numbers at the
    ends of what a double holds."""
    name = "Q1 'data' \u00fc"
    sheets.insertNewByName(name, sheets.Count)
    sheet = sheets.getByName(name)
    fill(sheet, {"A1": "  padded both sides  ", "A2": 'a < b & c > "d"\t\'e\'', "A3": '="say ""hi"""',
                 "A4": "=0.1+0.2", "A5": 1e-300, "A6": 1.7976931348623157e308, "A7": 1 / 3, "A8": -0.0,
                 "A9": 123456789012345678.0, "B1": "=LEN(A1)", "B2": "=A7*3"})
    quoted = "$'Q1 ''data'' \u00fc'"
    fill(sheets.getByName("More"), {"I1": "=%s.A7*3" % quoted, "I2": "=SUM(%s.A4:A7)" % quoted,
                                    "I3": "=LEN(Odd_corner)"})
    doc.NamedRanges.addNewByName("Odd_corner", "%s.$A$1" % quoted, sheet.getCellRangeByName("A1").CellAddress, 0)
    # Links into this sheet and to a name.
    add_link(doc, sheet.getCellRangeByName("C1"), "#%s.B2" % quoted[1:], "here")
    add_link(doc, sheet.getCellRangeByName("C2"), "#Firsts", "the first quarter")
    sheet.setPrintAreas((address(sheet, "A1:B9"),))


# Rules Calc's API cannot make, in the flat document's own form.
RULES_XML = """<calcext:conditional-format calcext:target-range-address="Data.B3:Data.B6">
<calcext:color-scale>
<calcext:color-scale-entry calcext:value="0" calcext:type="minimum" calcext:color="#f8696b"/>
<calcext:color-scale-entry calcext:value="50" calcext:type="percentile" calcext:color="#ffeb84"/>
<calcext:color-scale-entry calcext:value="0" calcext:type="maximum" calcext:color="#63be7b"/>
</calcext:color-scale>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Data.E3:Data.E6">
<calcext:condition calcext:apply-style-name="High" calcext:value="top-elements(2)" calcext:base-cell-address="Data.E3"/>
<calcext:condition calcext:apply-style-name="Low" calcext:value="below-average" calcext:base-cell-address="Data.E3"/>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Data.G3:Data.G6">
<calcext:condition calcext:apply-style-name="High" calcext:value="duplicate" calcext:base-cell-address="Data.G3"/>
<calcext:condition calcext:apply-style-name="Low" calcext:value="begins-with(&quot;a&quot;)" calcext:base-cell-address="Data.G3"/>
</calcext:conditional-format>
<calcext:conditional-format calcext:target-range-address="Data.C3:Data.C6">
<calcext:data-bar calcext:max-length="100" calcext:negative-color="#ff0000" calcext:axis-position="automatic" calcext:positive-color="#638ec6" calcext:axis-color="#000000">
<calcext:formatting-entry calcext:value="0" calcext:type="auto-minimum"/>
<calcext:formatting-entry calcext:value="0" calcext:type="auto-maximum"/>
</calcext:data-bar>
</calcext:conditional-format>
"""


def make_list(doc, sheet, index):
    fill(sheet, {"A1": "Name", "B1": "Score", "C1": "Team"})
    for r, (name, score, team) in enumerate([("Ann", 12, "red"), ("Bob", 7, "blue"), ("Cy", 9, "red"),
                                             ("Di", 15, "green")], 2):
        fill(sheet, {"A%d" % r: name, "B%d" % r: score, "C%d" % r: team})
    bridge.filter_sheet(doc, sheet, index, "A1:C5", 2, "EQUAL", "red")


def legacy_password_hash(word):
    """The 16-bit hash a spreadsheet package keeps of a sheet's password."""
    h = 0
    for ch in reversed(word):
        h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
        h ^= ord(ch)
    h = ((h >> 14) & 1) | ((h << 1) & 0x7FFF)
    return "%04X" % (h ^ len(word) ^ 0xCE4B)


# How a package names its very hidden sheet: Calc reads it as hidden, so only
# the package itself shows whether the state is kept.
VERY_HIDDEN_SHEET = '<sheet name="Backstage" sheetId="5" state="veryHidden"'


def keeps_very_hidden(path):
    with zipfile.ZipFile(path) as z:
        text = z.read("xl/workbook.xml").decode("utf-8")
    return re.search(r'<sheet name="Backstage" [^>]*state="veryHidden"', text) is not None


def touch_up(path):
    """What Calc does not write for a hidden document or for a password it
    was given through its API, put into its package as Excel writes it:
    rows 1 and 2 and column A frozen on the first sheet, the password
    "secret" of the sheet "Locked" (the third), and the hidden sheet
    "Backstage" very hidden (Calc has no such state: it shows the sheet as
    hidden)."""
    with zipfile.ZipFile(path) as z:
        entries = [(i, z.read(i.filename)) for i in z.infolist()]
    pane = ('<pane xSplit="1" ySplit="2" topLeftCell="B3" activePane="bottomRight" state="frozen"/>'
            '<selection pane="bottomRight" activeCell="B3" sqref="B3"/>')
    edits = {"xl/worksheets/sheet1.xml": (r'(<sheetView [^>]*>)<selection pane="topLeft"[^>]*/>',
                                          lambda m: m.group(1) + pane),
             "xl/worksheets/sheet3.xml": (r'<sheetProtection sheet="true"',
                                          lambda m: m.group(0) + ' password="%s"' % legacy_password_hash("secret")),
             "xl/workbook.xml": (VERY_HIDDEN_SHEET.replace("veryHidden", "hidden"), lambda m: VERY_HIDDEN_SHEET)}
    out = []
    for info, data in entries:
        if info.filename in edits:
            pattern, put = edits[info.filename]
            text, count = re.subn(pattern, put, data.decode("utf-8"), count=1)
            if count != 1:
                raise SystemExit("Calc wrote %s in another form than expected" % info.filename)
            data = text.encode("utf-8")
        out.append((info, data))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in out:
            z.writestr(info, data)


def build(desktop, out_dir):
    doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
    # Days counted from 1904, as old Mac books count them.
    null_date = uno.createUnoStruct("com.sun.star.util.Date")
    null_date.Year, null_date.Month, null_date.Day = 1904, 1, 1
    doc.NullDate = null_date
    sheets = doc.Sheets
    sheets.getByIndex(0).Name = "Data"
    for i, name in enumerate(["List", "Locked", "Guarded", "Backstage", "More"], 1):
        sheets.insertNewByName(name, i)
    make_data(doc, sheets.getByName("Data"))
    make_list(doc, sheets.getByName("List"), 1)
    fill(sheets.getByName("Locked"), {"A1": "locked with a password", "B1": 1})
    sheets.getByName("Locked").protect("secret")
    fill(sheets.getByName("Guarded"), {"A1": "locked without a password", "B1": 2})
    sheets.getByName("Guarded").TableLayout = 1  # right to left
    sheets.getByName("Guarded").protect("")
    fill(sheets.getByName("Backstage"), {"A1": "out of sight", "B1": "=Data.D3*3"})
    sheets.getByName("Backstage").IsVisible = False
    make_more(doc, sheets.getByName("More"))
    make_odd_names(doc, sheets)
    doc.CurrentController.setActiveSheet(sheets.getByName("Data"))
    with tempfile.TemporaryDirectory(prefix="kg_calc_whole_book_") as folder:
        doc = bridge.with_flat_rules(desktop, doc, folder, "Data", RULES_XML)
        path = os.path.abspath(os.path.join(out_dir, "calc.xlsx"))
        bridge.store_document(doc, os.path.join(out_dir, "calc.ods"), "calc8")
        bridge.store_and_close(doc, path, "Calc Office Open XML")
    touch_up(path)
    return path


def outline_of(sheet):
    """The rows and columns inside groups: those that showing only the
    outline's first level hides, and that were shown before."""
    orientation = "com.sun.star.table.TableOrientation"
    used = variant.sheet_features.used_area(sheet)
    rows = range(0, used.EndRow + 3)
    cols = range(0, used.EndColumn + 3)
    shown_rows = [r for r in rows if sheet.Rows.getByIndex(r).IsVisible]
    shown_cols = [c for c in cols if sheet.Columns.getByIndex(c).IsVisible]
    sheet.showLevel(0, enum(orientation, "ROWS"))
    sheet.showLevel(0, enum(orientation, "COLUMNS"))
    inner_rows = [r + 1 for r in shown_rows if not sheet.Rows.getByIndex(r).IsVisible]
    inner_cols = [col_row(c, 0)[:-1] for c in shown_cols if not sheet.Columns.getByIndex(c).IsVisible]
    sheet.showLevel(1, enum(orientation, "ROWS"))
    second_rows = [r + 1 for r in shown_rows if not sheet.Rows.getByIndex(r).IsVisible]
    # Folded groups: the lines that showing every level brings out.
    sheet.showLevel(7, enum(orientation, "ROWS"))
    sheet.showLevel(7, enum(orientation, "COLUMNS"))
    folded_rows = [r + 1 for r in rows if r not in shown_rows and sheet.Rows.getByIndex(r).IsVisible]
    folded_cols = [col_row(c, 0)[:-1] for c in cols if c not in shown_cols and sheet.Columns.getByIndex(c).IsVisible]
    return {"rows": inner_rows, "second_level_rows": second_rows, "cols": inner_cols, "folded_rows": folded_rows,
            "folded_cols": folded_cols}


def password_of(sheet):
    """How a protected sheet opens: "none" without a password, "secret"
    with that one, "other" with neither."""
    if not sheet.isProtected():
        return None
    for word, name in (("", "none"), ("secret", "secret")):
        try:
            sheet.unprotect(word)
        except Exception:
            continue
        if not sheet.isProtected():
            return name
    return "other"


def validation_extras(sheet, refs):
    out = {}
    for ref in refs:
        v = sheet.getCellRangeByName(ref).Validation
        out[ref] = {"input_title": v.InputTitle, "alert": v.ErrorAlertStyle.value, "show_list": v.ShowList}
    return out


def run_fonts(sheet, refs):
    look = lambda p: [p.CharWeight > 100, p.CharColor, p.CharFontName, round(p.CharHeight, 1),
                      p.CharPosture.value != "NONE", p.CharUnderline, p.CharStrikeout, p.CharEscapement > 0]
    return {ref: variant.runs_of(sheet.getCellRangeByName(ref), look) for ref in refs}


def protection_of(sheet, refs):
    """The cells of a protected sheet that are not locked, or whose
    formulas are hidden."""
    out = {}
    for ref in refs:
        p = sheet.getCellRangeByName(ref).CellProtection
        if not p.IsLocked or p.IsFormulaHidden or p.IsHidden:
            out[ref] = [p.IsLocked, p.IsFormulaHidden, p.IsHidden]
    return out


def report(doc):
    found = user_book.features(doc)
    found["null_date"] = [doc.NullDate.Year, doc.NullDate.Month, doc.NullDate.Day]
    for i, entry in enumerate(found["sheets"]):
        sheet = doc.Sheets.getByIndex(i)
        entry["validation_extras"] = validation_extras(sheet, entry["validations"])
        entry["run_fonts"] = run_fonts(sheet, entry["runs"])
        entry["outline"] = outline_of(sheet)
        entry["right_to_left"] = sheet.TableLayout
        entry["column_breaks"] = variant.sheet_features.manual_breaks(sheet)[1]
        entry["note_authors"] = {col_row(a.Position.Column, a.Position.Row): a.Author
                                 for a in (sheet.Annotations.getByIndex(k) for k in range(sheet.Annotations.Count))}
        page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        left = page.LeftPageHeaderContent
        entry["page"]["header_footer_heights"] = [variant.sheet_features.mm(page.HeaderHeight) if page.HeaderIsOn else None,
                                                  variant.sheet_features.mm(page.FooterHeight) if page.FooterIsOn else None]
        entry["page"]["even_header"] = (None if page.HeaderIsShared or not page.HeaderIsOn else
                                        [left.LeftText.String, left.CenterText.String, left.RightText.String])
        entry["probes"] = {ref: variant.look_of(doc.NumberFormats, sheet.getCellRangeByName(ref))
                           for ref in ("K30", "B20", "M20")}
        entry["cell_protection"] = protection_of(sheet, entry["cells"]) if sheet.isProtected() else {}
        entry["password"] = password_of(sheet)
        for ref, details in entry["details"].items():
            cell = sheet.getCellRangeByName(ref)
            details["orientation"] = cell.Orientation.value
            details["shadow_outline"] = [cell.CharShadowed, cell.CharContoured]
    return found


# What an OpenDocument book brings in: its data, links, looks, layout and page
# setup (the import takes formulas as their results, so cells compare by
# their shown texts), and the day its dates count from.
ODS_KEPT = ("name", "visible", "looks", "details", "runs", "run_fonts", "merges", "notes", "note_authors", "rows",
            "cols", "frozen", "page", "print_areas", "title_rows", "title_columns", "row_breaks", "column_breaks")


def ods_data_of(found, formulas):
    """The part of a report an OpenDocument import keeps, in the terms both
    programs share (a formula's cell by the text it shows, one that shows
    nothing as an empty cell): Calc's "standard" vertical place is the bottom, a
    single quoted space in a format code the bare space, a boolean shown as
    Calc shows its formulas' truth values or as the number it is (Calc
    shows a package's TRUE as 1), and a border by its line and colour (the
    import picks a thin, medium or thick line by width, as the package's
    lines are drawn: Calc names those widths otherwise)."""
    sheets = []
    for entry in found["sheets"]:
        kept = json.loads(json.dumps({key: entry[key] for key in ODS_KEPT}).replace('\\" \\"', " "))
        kept["cells"] = {ref: [{"TRUE": "1", "FALSE": "0"}.get(cell["text"], cell["text"]), cell.get("links")]
                         for ref, cell in entry["cells"].items()}
        # A formula showing the empty text comes in as an empty cell, and
        # Calc lists the runs of texts, not of formulas' results.
        for ref in formulas.get(entry["name"], ()):
            for part in ("runs", "run_fonts"):
                kept[part].pop(ref, None)
            if formulas[entry["name"]][ref] == "":
                for part in ("cells", "looks", "details"):
                    kept[part].pop(ref, None)
        for ref, details in kept["details"].items():
            if details["align"][1] == 0:
                details["align"][1] = 3
            details["borders"] = [line and [line[0], line[2]] for line in details["borders"]]
            details["diagonals"] = [line and [line[0], line[2]] for line in details["diagonals"]]
            if details["format"] == "BOOLEAN":
                details["format"] = kept["looks"][ref]["format"] = "General"
        # Title rows and columns by their lines: Calc gives an OpenDocument
        # book's as the cells of its first column or row ("A2"), a
        # package's across the sheet ("A2:XFD2").
        for key, keep in (("title_rows", str.isdigit), ("title_columns", str.isalpha)):
            ends = [("".join(filter(keep, end))) for end in kept[key].split(":")] if kept[key] else []
            kept[key] = ends[0] + ":" + ends[-1] if ends else ""
        sheets.append(kept)
    return {"sheets": sheets, "null_date": found["null_date"]}


def widths_match(calc, ours):
    """Calc counts a package's character wider than the 7 pixels of the
    file's digit: a width kept in inches comes back from the package up to
    7 % wider."""
    return calc <= ours <= calc * 1.07 + 50


def report_differences(calc, ours, name, ignore):
    flat = bridge.load_script("calc_variant_compare").flat
    a, b = dict(flat(calc)), dict(flat(ours))
    found = 0
    for path in sorted(set(a) | set(b)):
        if a.get(path) != b.get(path) and not ignore(path, a.get(path), b.get(path)):
            print("%s %s: Calc's book %s, ours %s" % (name, path, json.dumps(a.get(path), ensure_ascii=False),
                                                    json.dumps(b.get(path), ensure_ascii=False)))
            found += 1
    return found


def convert(kg_sheet, source, target):
    run = subprocess.run([kg_sheet, "convert", source, target], capture_output=True, text=True)
    for text in run.stderr.splitlines():
        print("kg-sheet convert %s %s: %s" % (os.path.basename(source), os.path.basename(target), text))
    if run.returncode != 0 or not os.path.exists(target):
        raise SystemExit("kg-sheet could not convert %s to %s: exit %d" % (source, target, run.returncode))


# The one cell a user edits before saving the book again: a text typed into
# an empty cell of the sheet of merges, notes, links, validations and
# conditional formats, that no formula reads.
EDITED_SHEET, EDITED_CELL, EDITED_VALUE = "Data", "G8", "Bea"


def edit_one_cell(kg_sheet, source, target):
    """Opens the book, types one value into one cell and saves it as
    another package, as a user does."""
    args = json.dumps({"cell": "%s!%s" % (EDITED_SHEET, EDITED_CELL), "value": EDITED_VALUE})
    run = subprocess.run([kg_sheet, "exec", source, "cell.set", args, "--out", target], capture_output=True, text=True)
    for text in run.stderr.splitlines():
        print("kg-sheet exec %s: %s" % (os.path.basename(source), text))
    if run.returncode != 0 or not os.path.exists(target):
        raise SystemExit("kg-sheet could not edit %s into %s: exit %d" % (source, target, run.returncode))


def edited_cell(calc, path):
    """Whether a report's path is about the edited cell (its value, text
    and looks), which alone may differ after the edit."""
    sheets = [entry["name"] for entry in calc["sheets"]]
    prefix = "/sheets/%d/" % sheets.index(EDITED_SHEET)
    return path.startswith(prefix) and ("/%s/" % EDITED_CELL in path or path.endswith("/" + EDITED_CELL))


def beyond_used_area(calc, path, a):
    """Whether a report's path is a column or row Calc lists only in the
    edited book: the report lists them a little past the used area, which
    the edited cell widens."""
    return a is None and re.match(r"/sheets/\d+/(cols|rows)/", path) is not None


def main():
    kg_sheet, out_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out_dir, exist_ok=True)
    office, ctx = bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        calc = bridge.in_office(ctx, build)(desktop, out_dir)
        ours, via_json, book_json = (os.path.join(out_dir, n) for n in ("ours.xlsx", "json.xlsx", "ours.json"))
        convert(kg_sheet, calc, ours)
        edited = os.path.join(out_dir, "edited.xlsx")
        edit_one_cell(kg_sheet, calc, edited)
        convert(kg_sheet, calc, book_json)
        convert(kg_sheet, book_json, via_json)
        calc_ods, from_ods = os.path.join(out_dir, "calc.ods"), os.path.join(out_dir, "ods.xlsx")
        convert(kg_sheet, calc_ods, from_ods)
        reports = {}
        read = bridge.in_office(ctx, report)
        for path in (calc, ours, edited, via_json, calc_ods, from_ods):
            reports[path] = bridge.report_book(desktop, path, read)
    finally:
        bridge.end_office(office)
    found = report_differences(reports[calc], reports[ours], "ours.xlsx", lambda path, a, b: False)
    found += report_differences(reports[calc], reports[via_json], "json.xlsx", lambda path, a, b: False)
    for path in (ours, edited, via_json):
        if not keeps_very_hidden(path):
            print("%s: the very hidden sheet Backstage is no longer very hidden" % os.path.basename(path))
            found += 1
    edited_entry = reports[edited]["sheets"][[e["name"] for e in reports[edited]["sheets"]].index(EDITED_SHEET)]
    if edited_entry["cells"].get(EDITED_CELL, {}).get("text") != EDITED_VALUE:
        print("edited.xlsx: the edited cell %s!%s holds %s" % (EDITED_SHEET, EDITED_CELL,
                                                              json.dumps(edited_entry["cells"].get(EDITED_CELL))))
        found += 1
    found += report_differences(reports[calc], reports[edited], "edited.xlsx",
                                lambda path, a, b: edited_cell(reports[calc], path) or beyond_used_area(reports[calc], path, a))
    formulas = {entry["name"]: {ref: cell["text"] for ref, cell in entry["cells"].items() if "formula" in cell}
                for entry in reports[calc_ods]["sheets"]}
    # A text of several paragraphs shows on its lines in Calc whether or not
    # it wraps, and Calc writes it wrapping into a package (its own here);
    # our package of the OpenDocument book does the same.
    own_package = dict(bridge.load_script("calc_variant_compare").flat(ods_data_of(reports[calc], formulas)))

    def ods_passed_over(path, a, b):
        if "/cols/" in path and path.endswith("/width"):
            return widths_match(a or 0, b or 0)
        return (path.endswith("/wrap") or path.endswith("/align")) and own_package.get(path) == b

    found += report_differences(ods_data_of(reports[calc_ods], formulas), ods_data_of(reports[from_ods], formulas),
                                "ods.xlsx", ods_passed_over)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
