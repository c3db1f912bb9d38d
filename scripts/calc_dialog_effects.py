#!/usr/bin/python3
"""What LibreOffice Calc finds of the dialog session's effects in a saved
book, as JSON: the formatted cell's number format code, weight, fill, top
border width and protection flags; the texts of the replaced cells on both
sheets; the sorted block; the validation of the list cells; and the text and link
addresses of the linked cell.

    /usr/bin/python3 scripts/calc_dialog_effects.py BOOK.xlsx OUT.json [PORT]

Used by the real program's dialog session (apps/korvagraph-data/tests/program_dialogs.sh)."""

import calc_bridge as bridge  # beside this script, on its path


def read(doc):
    sheets = doc.Sheets
    first, second = sheets.getByIndex(0), sheets.getByIndex(1)
    formatted = first.getCellRangeByName("A1")
    formats = doc.NumberFormats
    code = formats.getByKey(formatted.NumberFormat).FormatString
    protection = formatted.CellProtection
    validation = first.getCellRangeByName("J1").Validation
    linked = first.getCellRangeByName("L1")
    fields = linked.getTextFields().createEnumeration()
    urls = []
    while fields.hasMoreElements():
        urls.append(fields.nextElement().URL)
    return {
        "format": {
            "code": code,
            "weight": formatted.CharWeight,
            "fill": "%06X" % (formatted.CellBackColor & 0xFFFFFF),
            "top": formatted.TopBorder.OuterLineWidth,
            "bottom": formatted.BottomBorder.OuterLineWidth,
            "hidden": protection.IsFormulaHidden,
            "locked": protection.IsLocked,
        },
        "replaced": [first.getCellRangeByName(c).String for c in ("A2", "A3")] + [second.getCellRangeByName("A1").String],
        "sorted": [[first.getCellByPosition(c, r).String for c in (6, 7)] for r in range(0, 6)],
        "validation": {"type": validation.Type.value, "formula": validation.getFormula1()},
        "link": {"text": linked.String, "urls": urls},
    }


if __name__ == "__main__":
    bridge.dump_document_json(read)
