#!/usr/bin/python3
"""Asks LibreOffice Calc (headless, through its Python bridge) for the
DataPilot tables of a 100,000-row list and writes the cells they show as
calc_pivot_reference.tsv beside this script.

The list (row i = 1 .. 100000 below the header Region, Product, Date, Amount,
Units; the test builds the same rows):
  Region  "Region " + (i * 7) % 8
  Product "Product " + two digits of (i * 7919) % 40
  Date    44197 + (i * 31) % 1826 (2021-01-01 to 2025-12-31, format YYYY-MM-DD)
  Amount  (i * 104729) % 1000
  Units   (i * 13) % 50 + 1

Each row of the table: the case name, the row label ("outer|inner" with
two row fields, "outer|Total" for a subtotal), the column label ("" for a
table without column fields, "Total" for the row totals) and Calc's value
with 15 significant digits. Grand totals have the row label "Total". Labels
are Calc's own (quarters "Q1", days "Jan 05").

Run once by hand (needs `scripts/install-deps.sh reference`); the table is
committed and ../../pivot_calc_reference_test.cpp compares the engine's
reports with it. Usage:
    /usr/bin/python3 make_calc_pivot_reference.py
"""
import os
import pathlib
import sys

import uno

sys.path.insert(0, next(str(d / "scripts") for d in pathlib.Path(__file__).resolve().parents
                        if (d / "scripts" / "calc_bridge.py").exists()))
from calc_bridge import connect, prop  # noqa: E402
from com.sun.star.sheet import DataPilotFieldGroupInfo  # noqa: E402

ROWS = 100000
HERE = os.path.dirname(os.path.abspath(__file__))

# (case, row fields, column field or None, date grouping of the Date field or None,
#  data field, function)
CASES = [
    ("sum_amount_by_region", ["Region"], None, None, "Amount", "SUM"),
    ("count_amount_by_product", ["Product"], None, None, "Amount", "COUNT"),
    ("average_amount_by_region", ["Region"], None, None, "Amount", "AVERAGE"),
    ("sum_units_by_region", ["Region"], None, None, "Units", "SUM"),
    ("sum_amount_by_region_and_year", ["Region"], "Date", "YEARS", "Amount", "SUM"),
    ("max_units_by_product_and_region", ["Product"], "Region", None, "Units", "MAX"),
    ("sum_amount_by_quarter", ["Date"], None, "QUARTERS", "Amount", "SUM"),
    ("average_units_by_region_and_month", ["Region"], "Date", "MONTHS", "Units", "AVERAGE"),
    ("count_units_by_day", ["Date"], None, "DAYS", "Units", "COUNT"),
    ("sum_amount_by_region_and_product", ["Region", "Product"], None, None, "Amount", "SUM"),
    ("sum_units_by_region_and_quarter", ["Region", "Date"], None, "QUARTERS", "Units", "SUM"),
]


def list_rows():
    rows = [("Region", "Product", "Date", "Amount", "Units")]
    for i in range(1, ROWS + 1):
        rows.append(("Region %d" % ((i * 7) % 8), "Product %02d" % ((i * 7919) % 40),
                     float(44197 + (i * 31) % 1826), float((i * 104729) % 1000), float((i * 13) % 50 + 1)))
    return rows


def enum(kind, name):
    return uno.Enum(kind, name)


def number_text(v):
    return "%.15g" % v


def add_table(sheet, source, case, at):
    name, row_fields, col_field, grouping, data_field, func = case
    tables = sheet.getDataPilotTables()
    desc = tables.createDataPilotDescriptor()
    desc.setSourceRange(source)
    fields = desc.getDataPilotFields()
    by_name = {fields.getByIndex(i).Name: fields.getByIndex(i) for i in range(fields.Count)}
    for row_field in row_fields:
        by_name[row_field].Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "ROW")
    # The outer of two row fields shows its subtotals (Calc's "automatic").
    if len(row_fields) > 1:
        by_name[row_fields[0]].Subtotals = (enum("com.sun.star.sheet.GeneralFunction", "AUTO"),)
    if col_field:
        by_name[col_field].Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "COLUMN")
    data = by_name[data_field]
    data.Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "DATA")
    data.Function = enum("com.sun.star.sheet.GeneralFunction", func)
    desc.ShowFilterButton = False
    tables.insertNewByName(name, sheet.getCellRangeByName(at).getCellAddress(), desc)
    table = tables.getByName(name)
    if grouping:
        info = DataPilotFieldGroupInfo()
        info.HasDateValues = True
        info.HasAutoStart = True
        info.HasAutoEnd = True
        info.GroupBy = uno.getConstantByName("com.sun.star.sheet.DataPilotFieldGroupBy." + grouping)
        table.getDataPilotFields().getByName("Date").createDateGroup(info)
        # Below years Calc adds the level as a field of its own ("Quarters",
        # "Months", "Days") and keeps Date as the years: Date is hidden so
        # the level alone is shown, as the engine groups.
        level = grouping.capitalize()
        if level != "Years":
            placed = table.getDataPilotFields().getByName("Date")
            orientation = placed.Orientation
            placed.Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "HIDDEN")
            table.getDataPilotFields().getByName(level).Orientation = orientation
    return table


def label_of(value):
    text = str(value)
    return text[:-2] if text.endswith(".0") else text


def read_table(sheet, table, case):
    """(row label, column label, value) of every value cell. With two row
    fields the row label is "outer|inner", a subtotal's "outer|Total"."""
    name, row_fields, col_field = case[0], case[1], case[2]
    area = table.getOutputRange()
    grid = sheet.getCellRangeByPosition(area.StartColumn, area.StartRow, area.EndColumn, area.EndRow).getDataArray()
    out = []
    first = row_fields[0]
    if first == "Date" and case[3] and case[3] != "YEARS":
        first = case[3].capitalize()
    head = next((r for r, line in enumerate(grid) if line[0] == first), None)
    if head is None:
        sys.exit("%s: no header in %r" % (name, grid[:4]))
    labels = len(row_fields)
    columns = [""] if not col_field else [str(c) for c in grid[head][labels:]]
    outer = ""
    for line in grid[head + 1:]:
        if line[0] == "Total Result":
            label = "Total"
        elif labels == 1:
            label = label_of(line[0])
        elif str(line[0]).endswith(" Result"):
            label = str(line[0])[:-len(" Result")] + "|Total"
        else:
            if line[0] != "":
                outer = label_of(line[0])
            label = outer + "|" + label_of(line[1])
        for c, value in enumerate(line[labels:len(columns) + labels]):
            column = "Total" if columns[c] == "Total Result" else columns[c]
            if column.endswith(".0"):
                column = column[:-2]
            if value == "":
                continue
            out.append((name, label, column, number_text(value)))
    return out


def main():
    office, ctx = connect(2000 + os.getpid() % 500)
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        data = doc.Sheets.getByIndex(0)
        rows = list_rows()
        data.getCellRangeByPosition(0, 0, 4, ROWS).setDataArray(tuple(rows))
        dates = data.getCellRangeByPosition(2, 1, 2, ROWS)
        formats = doc.getNumberFormats()
        locale = uno.createUnoStruct("com.sun.star.lang.Locale")
        key = formats.queryKey("YYYY-MM-DD", locale, False)
        if key == -1:
            key = formats.addNew("YYYY-MM-DD", locale)
        dates.NumberFormat = key
        source = data.getCellRangeByPosition(0, 0, 4, ROWS).getRangeAddress()
        doc.Sheets.insertNewByName("Report", 1)
        report = doc.Sheets.getByName("Report")
        lines = []
        at = 0
        for case in CASES:
            table = add_table(report, source, case, "A%d" % (at + 1))
            lines += read_table(report, table, case)
            at = table.getOutputRange().EndRow + 3
        doc.close(True)
    finally:
        office.terminate()
        office.wait()
    with open(os.path.join(HERE, "calc_pivot_reference.tsv"), "w", encoding="utf-8") as f:
        f.write("# Answers of LibreOffice Calc, written by make_calc_pivot_reference.py; do not edit.\n")
        f.write("# case, row label, column label, value\n")
        for line in lines:
            f.write("\t".join(line) + "\n")


if __name__ == "__main__":
    main()
