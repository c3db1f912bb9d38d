#!/usr/bin/python3
"""What LibreOffice Calc finds of a workbook's parts beside its cells, as
JSON: the background colours of the first sheet's cells A1:B1, the
hyperlinks of its cells D1:D2 (target and text shown), its scenarios (name,
comment, the rows they change), the sheets Calc lists (scenarios show as
sheets of their own) and the document properties (title, and the ones Calc
keeps as user-defined: category, manager, company, hyperlink base).

    /usr/bin/python3 scripts/calc_book_parts.py BOOK.xlsx OUT.json [PORT [BOOK2 OUT2.json]...]

The CTest kg-sheet_cli_xlsx_calc_book_parts checks this for the book
kg-sheet writes."""

import calc_bridge as bridge  # beside this script, on its path


def links_of(cell):
    out = []
    fields = cell.getTextFields().createEnumeration()
    while fields.hasMoreElements():
        field = fields.nextElement()
        out.append({"target": field.URL, "text": field.Representation})
    return out


def parts(doc):
    sheet = doc.Sheets.getByIndex(0)
    out = {"fills": {ref: sheet.getCellRangeByName(ref).CellBackColor for ref in ("A1", "B1")},
           "links": {ref: links_of(sheet.getCellRangeByName(ref)) for ref in ("D1", "D2")},
           "sheets": [doc.Sheets.getByIndex(i).Name for i in range(doc.Sheets.Count)],
           "scenarios": []}
    scenarios = sheet.getScenarios()
    for name in scenarios.getElementNames():
        scenario = scenarios.getByName(name)
        out["scenarios"].append({"name": name, "comment": scenario.getScenarioComment(),
                                 "rows": [[r.StartRow, r.EndRow] for r in scenario.getRanges()]})
    props = doc.DocumentProperties
    user = props.UserDefinedProperties
    out["properties"] = {"title": props.Title}
    for p in user.getPropertySetInfo().getProperties():
        out["properties"][p.Name] = str(user.getPropertyValue(p.Name))
    return out


if __name__ == "__main__":
    bridge.dump_document_json(parts)
