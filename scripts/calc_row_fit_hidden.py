"""What Calc's optimal row height and optimal column width do with cells it
does not show: a wrapped text in a hidden column, a wrapped text in a
merged range, a long text in a hidden row. Prints one line per case, the
height or width Calc gives in hundredths of a millimetre beside the plain
one. Calc's answers are noted beside the row-fit test of the line-size
commands, which follows Excel's rule instead (none of these texts counts).

    /usr/bin/python3 scripts/calc_row_fit_hidden.py

Calc 7.4 printed: plain row 452, visible wrap 10714, hidden column wrap
10714 (the row grows as if the column were shown), merged across columns
4791 (the text wraps in the merged width), merged across rows 452 (left
out), column G 31925 (the hidden row's text counts), after unhiding the
column 10714."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_bridge  # noqa: E402

LONG = "a wrapped text long enough to take many lines in a narrow column " * 3


def main():
    office, ctx = calc_bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                           (calc_bridge.prop("Hidden", True),))
        sheet = doc.Sheets.getByIndex(0)
        rows, cols = sheet.Rows, sheet.Columns

        def wrapped(ref, text=LONG):
            cell = sheet.getCellRangeByName(ref)
            cell.String = text
            cell.IsTextWrapped = True

        sheet.getCellRangeByName("A1").String = "plain"       # row 1: nothing wraps
        wrapped("B2")                                          # row 2: visible wrap
        wrapped("C3")                                          # row 3: wrap in a hidden column
        sheet.getCellRangeByName("A3").String = "shown"
        wrapped("D4")                                          # row 4: wrap in a merged D4:E4
        sheet.getCellRangeByName("D4:E4").merge(True)
        wrapped("F5")                                          # row 5: wrap merged F5:F6
        sheet.getCellRangeByName("F5:F6").merge(True)
        sheet.getCellRangeByName("G8").String = LONG           # column G: long text in hidden row 8
        sheet.getCellRangeByName("G9").String = "short"
        for c in "BCDEFG":
            cols.getByName(c).Width = 1500
        cols.getByName("C").IsVisible = False
        rows.getByIndex(7).IsVisible = False
        for r in range(9):
            rows.getByIndex(r).OptimalHeight = True
        cols.getByName("G").OptimalWidth = True

        def height(r):
            return rows.getByIndex(r).Height

        print("plain row %d" % height(0))
        print("visible wrap %d" % height(1))
        print("hidden column wrap %d" % height(2))
        print("merged across columns wrap %d" % height(3))
        print("merged across rows wrap %d" % height(4))
        print("column G width with long text in hidden row %d (short text alone fits)" %
              cols.getByName("G").Width)
        cols.getByName("C").IsVisible = True
        rows.getByIndex(2).OptimalHeight = True
        print("after unhiding the column %d" % height(2))
        doc.close(True)
    finally:
        calc_bridge.end_office(office)


if __name__ == "__main__":
    main()
