#!/usr/bin/python3
"""The backgrounds LibreOffice Calc finds in a book, sheet by sheet, as
JSON: whether the sheet's page style has a background picture (where Calc
puts a spreadsheet package's own sheet background) and the descriptions of
the pictures on its draw page (laid over the cells).

    /usr/bin/python3 scripts/calc_sheet_backgrounds.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

The CTest kg-sheet_cli_xlsx_calc_one_background compares this for books
kg-sheet wrote from a package with a background of its own: one whose
background was set again, and one that also had a picture marked as its
background."""
import calc_bridge as bridge  # beside this script, on its path

# Each sheet with its page style, as the page style report reads them.
sheets_and_page_styles = bridge.load_script("calc_page_style").sheets_and_page_styles


def backgrounds(doc):
    sheets = []
    for sheet, style in sheets_and_page_styles(doc):
        pictures = []
        for k in range(sheet.DrawPage.Count):
            shape = sheet.DrawPage.getByIndex(k)
            if shape.ShapeType.endswith("GraphicObjectShape"):
                pictures.append(shape.Description)
        sheets.append({"name": sheet.Name, "background": style.BackGraphic is not None, "pictures": pictures})
    return sheets


def main():
    bridge.dump_document_json(backgrounds)


if __name__ == "__main__":
    main()
