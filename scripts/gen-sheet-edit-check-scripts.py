#!/usr/bin/env python3
"""Writes two `kg-sheet exec --script` scripts that check the sheet's row and
column edits and its sort give the same replies and the same saved workbook
before and after a change meant only to make them faster.

  structural.jsonl  a workbook with formulas (relative, absolute, mixed,
                    ranges, whole lines, other sheets, ROW/OFFSET/INDIRECT,
                    volatile), names, a table, conditional formats,
                    validations, a chart, a pivot and a sparkline, then rows,
                    columns and cells inserted and deleted, undone and redone,
                    with the sheets read back after every edit
  sort.jsonl        sorts of mixed values (accented, Turkish, mixed-case
                    texts, near-equal numbers, empties, errors, truth values,
                    formulas that move with their rows), by several keys,
                    custom lists, case, column orientation, undone

Usage: gen-sheet-edit-check-scripts.py OUT_DIR, then run both scripts with the
old and the new kg-sheet on copies of one empty book and compare stdout and
the saved books byte for byte (scripts/check-sheet-edit-results.sh).
"""
import json
import os
import random
import sys


def line(command, **args):
    return json.dumps({"command": command, "args": args}, ensure_ascii=False)


def read_back(out, sheets=("Data", "Report")):
    for s in sheets:
        out.append(line("sheet.read", sheet=s, formulas=True))
        out.append(line("sheet.read", sheet=s))


def structural_script():
    out = []
    out.append(line("home.insertSheet", name="Report"))
    out.append(line("sheet.activate", sheet="Data"))
    rows = [["Region", "Units", "Price", "Total", "Share", "Flag"]]
    regions = ["North", "South", "East", "West", "Mid"]
    for i in range(1, 31):
        rows.append([regions[i % 5], (i * 37) % 101, round(1.25 * ((i * 13) % 17) + 0.5, 2), None, None, None])
    out.append(line("range.setValues", range="A1:F31", values=rows))
    for r in range(2, 32):
        out.append(line("cell.set", cell=f"D{r}", input=f"=B{r}*C{r}"))
        out.append(line("cell.set", cell=f"E{r}", input=f"=D{r}/SUM($D$2:$D$31)"))
        out.append(line("cell.set", cell=f"F{r}", input=f'=IF(B{r}>$H$1,"hi","lo")'))
    out.append(line("cell.set", cell="H1", input="50"))
    out.append(line("cell.set", cell="H2", input="=SUM(B:B)"))
    out.append(line("cell.set", cell="H3", input="=SUM(2:2)"))
    out.append(line("cell.set", cell="H4", input="=ROW(B10)+COLUMN(C3)"))
    out.append(line("cell.set", cell="H5", input="=SUM(OFFSET(B2,1,0,5,1))"))
    out.append(line("cell.set", cell="H6", input='=INDIRECT("B"&5)'))
    out.append(line("cell.set", cell="H7", input="=SUMIF(A2:A31,\"North\",D2:D31)"))
    out.append(line("cell.set", cell="H8", input="=B$2+$C3+B2:B4 B3:C3"))
    out.append(line("cell.set", cell="H9", input="=COUNTA(A1:F31)+NOW()*0"))
    out.append(line("cell.set", cell="H10", input="=VLOOKUP(\"East\",A2:D31,4,FALSE)"))
    out.append(line("cell.set", cell="H11", input="=SUM(Report!A1:B3)"))
    out.append(line("cell.set", cell="H12", input="=FORMULATEXT(D2)"))
    out.append(line("cell.set", cell="H13", input="=SUM(Units)"))
    out.append(line("cell.set", cell="H14", input="=SUM(Sales[Units])"))
    out.append(line("formulas.defineName", name="Units", refersTo="=Data!$B$2:$B$31"))
    out.append(line("formulas.defineName", name="Corner", refersTo="=Data!$A$1"))
    out.append(line("formulas.defineName", name="Rel", refersTo="=Data!B5"))
    out.append(line("insert.table", range="J1:L8", name="Sales"))
    for r in range(2, 9):
        out.append(line("range.setValues", range=f"J{r}:K{r}", values=[[f"item {r}", r * 3]]))
        out.append(line("cell.set", cell=f"L{r}", input=f"=K{r}*2"))
    out.append(line("range.setValues", range="J1:L1", values=[["Item", "Units", "Double"]]))
    out.append(line("home.conditionalFormat", range="B2:B31", rule={"type": "expression", "formula": "=B2>$H$1"}))
    out.append(line("home.conditionalFormat", range="D2:D31,F2:F31", rule={"type": "duplicate"}))
    out.append(line("data.validation", range="C2:C31", type="decimal", formula1="0", formula2="=$H$1"))
    out.append(line("data.validation", range="A2:A31", type="list", formula1="=$A$2:$A$6"))
    out.append(line("insert.chart", range="A1:B11", type="column", at="N2"))
    out.append(line("insert.sparkline", range="B2:C2", location="G2"))
    out.append(line("sheet.activate", sheet="Report"))
    out.append(line("range.setValues", range="A1:B3", values=[[1, 2], [3, 4], [5, 6]]))
    out.append(line("cell.set", cell="C1", input="=SUM(Data!B2:B31)"))
    out.append(line("cell.set", cell="C2", input="=Data!D5+Data!$E$7"))
    out.append(line("cell.set", cell="C3", input="=SUM(Data!A:A,Data!3:3)"))
    out.append(line("cell.set", cell="C4", input="=SUM(Data:Report!B2)"))
    out.append(line("cell.set", cell="C5", input="=Rel+Corner&\"\""))
    out.append(line("insert.pivotTable", source="Data!A1:D31", destination="Report!E2"))
    out.append(line("sheet.activate", sheet="Data"))
    read_back(out)

    edits = [
        ("home.insertRows", {"rows": "1:1"}),
        ("home.insertRows", {"rows": "5:7"}),
        ("home.deleteRows", {"rows": "3:4"}),
        ("home.insertColumns", {"cols": "A:A"}),
        ("home.insertColumns", {"cols": "D:E"}),
        ("home.deleteColumns", {"cols": "C:C"}),
        ("home.insertCells", {"range": "B3:C4", "shift": "down"}),
        ("home.insertCells", {"range": "B3:C4", "shift": "right"}),
        ("home.deleteCells", {"range": "B3:C4", "shift": "up"}),
        ("home.deleteCells", {"range": "B3:C4", "shift": "left"}),
        ("home.deleteRows", {"rows": "10:12,20:20"}),
        ("home.insertRows", {"rows": "40:41"}),
        ("home.deleteRows", {"rows": "1:1"}),
        ("home.deleteColumns", {"cols": "B:B"}),
        ("home.insertRows", {"rows": "2:2", "count": 3}),
        ("home.deleteRows", {"rows": "15:18"}),
    ]
    for i, (cmd, args) in enumerate(edits):
        out.append(line(cmd, **args))
        read_back(out)
        if i % 3 == 2:
            out.append(line("edit.undo"))
            read_back(out)
            out.append(line("edit.redo"))
            read_back(out)
        if i % 4 == 1:
            out.append(line("cell.set", cell="B9", input=str(i * 11)))
            read_back(out)
    out.append(line("sheet.activate", sheet="Report"))
    out.append(line("home.insertRows", rows="1:2"))
    out.append(line("home.deleteColumns", cols="A:A"))
    read_back(out)
    for _ in range(6):
        out.append(line("edit.undo"))
        read_back(out)
    return out


def sort_texts(rnd):
    base = ["apple", "Apple", "APPLE", "Äpfel", "äpfel", "ıstanbul", "İstanbul", "istanbul", "Istanbul",
            "éclair", "eclair", "Éclair", "zebra", "Zebra", "straße", "strasse", "Ω", "ω", "ß", "a1", "a10", "a2",
            "", " lead", "trail ", "ǅemal", "ﬁsh", "fish", "Mon", "Tue", "Wed", "Jan", "Feb", "Mar", "x", "X"]
    return rnd.choice(base)


def sort_value(rnd):
    k = rnd.randrange(10)
    if k < 4:
        return sort_texts(rnd)
    if k < 7:
        return rnd.choice([1, 1.0000000000000002, 0.1 + 0.2, 0.3, -0.0, 0, 1e-300, -5, 12345678.9, 3,
                           rnd.randrange(-50, 50), rnd.random() * 100])
    if k == 7:
        return rnd.choice([True, False])
    return None


def sort_script():
    rnd = random.Random(70)
    out = []
    n = 120
    rows = [["Key", "Num", "Mix", "Text", "Other"]]
    for _ in range(n):
        rows.append([sort_texts(rnd), rnd.choice([rnd.randrange(20), 0.1 + 0.2, 0.3, None]), sort_value(rnd),
                     sort_value(rnd), rnd.randrange(1000)])
    out.append(line("range.setValues", range=f"A1:E{n + 1}", values=rows))
    for r in range(2, n + 2, 3):
        out.append(line("cell.set", cell=f"F{r}", input=f"=A{r}&E{r}"))
        out.append(line("cell.set", cell=f"G{r}", input=f"=SUM($E$2:E{r})"))
    for r in range(2, n + 2, 17):
        out.append(line("cell.set", cell=f"C{r}", input="=1/0"))
        out.append(line("cell.set", cell=f"D{r}", input="=NA()"))
    out.append(line("home.fillColor", range=f"A2:A{n // 3}", color="FFFF00"))
    out.append(line("home.fontColor", range=f"B{n // 2}:B{n}", color="FF0000"))
    out.append(line("cell.set", cell="I1", input=f"=SUM(E2:E{n + 1})"))
    out.append(line("cell.set", cell="I2", input=f"=MATCH(\"zebra\",A2:A{n + 1},0)"))
    rng = f"A1:G{n + 1}"
    key_sets = []
    for col in "ABCDE":
        for order in ("asc", "desc"):
            key_sets.append([{"column": col, "order": order}])
    for a in "ABCD":
        for b in "BCDE":
            if a != b:
                key_sets.append([{"column": a}, {"column": b, "order": "desc"}])
                key_sets.append([{"column": a, "order": "desc"}, {"column": b}, {"column": "E"}])
    key_sets.append([{"column": "A", "customList": ["Wed", "Mon", "Tue"]}])
    key_sets.append([{"column": "A", "customList": ["Mar", "Jan", "Feb"], "order": "desc"}, {"column": "E"}])
    key_sets.append([{"column": "A", "by": "fillColor"}, {"column": "E"}])
    key_sets.append([{"column": "B", "by": "fontColor"}, {"column": "A"}])
    for i, keys in enumerate(key_sets):
        args = {"range": rng, "keys": keys, "header": True}
        if i % 5 == 0:
            args["matchCase"] = True
        out.append(line("data.sort", **args))
        out.append(line("sheet.read", formulas=True))
        if i % 4 == 3:
            out.append(line("edit.undo"))
            out.append(line("sheet.read", formulas=True))
        if i % 9 == 0:
            out.append(line("sheet.read"))
    # Column orientation: rows 1..5 of columns B..M, keyed by a row.
    out.append(line("range.setValues", range="K1:R3",
                    values=[[sort_value(rnd) for _ in range(8)] for _ in range(3)]))
    for keys in ([{"row": 1}], [{"row": 2, "order": "desc"}, {"row": 1}], [{"row": 3}]):
        out.append(line("data.sort", range="K1:R3", orientation="columns", keys=keys, header=False))
        out.append(line("sheet.read", formulas=True))
    # A list whose keys are short texts, numbers clearly apart and blanks
    # (the sort's radix path), with formulas moving with their rows.
    shorts = ["key 1", "Key 1", "key 10", "key 2", "ß", "Äb", "äa", "zz", "Zz", "x", "İ", "i", "", None]
    m = 300
    block = [["Short", "Num", "Int", "Mixed"]]
    for _ in range(m):
        block.append([rnd.choice(shorts),
                      rnd.choice([rnd.randrange(-40, 40), -0.0, 0, 2.5, -7.25, 1e300, -1e-300, 12345678.5, None]),
                      rnd.randrange(50),
                      rnd.choice([rnd.randrange(10), rnd.choice(shorts), None])])
    out.append(line("range.setValues", range=f"T1:W{m + 1}", values=block))
    for r in range(2, m + 2, 5):
        out.append(line("cell.set", cell=f"X{r}", input=f"=T{r}&V{r}"))
    block_rng = f"T1:X{m + 1}"
    block_keys = []
    for a in "TUVW":
        for order in ("asc", "desc"):
            block_keys.append([{"column": a, "order": order}])
        for b in "TUVW":
            if a != b:
                for pattern in range(4):
                    block_keys.append([{"column": a, "order": "desc" if pattern & 1 else "asc"},
                                       {"column": b, "order": "desc" if pattern & 2 else "asc"}])
    for i, keys in enumerate(block_keys):
        out.append(line("data.sort", range=block_rng, keys=keys, header=True))
        out.append(line("sheet.read", range=block_rng, formulas=True))
        if i % 6 == 5:
            out.append(line("edit.undo"))
            out.append(line("sheet.read", range=block_rng, formulas=True))
    out.append(line("data.sortAscending", range=rng, column="C"))
    out.append(line("data.sortDescending", range=rng, column="D"))
    out.append(line("sheet.read", formulas=True))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, lines in (("structural.jsonl", structural_script()), ("sort.jsonl", sort_script())):
        with open(os.path.join(sys.argv[1], name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
