#!/usr/bin/python3
"""What LibreOffice Calc finds of each sheet's page style, as JSON: the
margins (1/100 mm), whether a header and a footer are on with their heights
and distances to the body, and the three parts of the header and footer
text, a field written as its kind in angle brackets ("Page <PageNumber> of
<PageCount>").

    /usr/bin/python3 scripts/calc_page_style.py BOOK.xlsx OUT.json [PORT]

The data-sheet program's page layout session checks with it what Calc
reads of the margins, header and footer the session saved."""
import calc_bridge as bridge  # beside this script, on its path


def text_of(text):
    """The text with each field as <Kind> (the last part of its service name)."""
    out = []
    paragraphs = text.createEnumeration()
    while paragraphs.hasMoreElements():
        portions = paragraphs.nextElement().createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            if portion.TextPortionType == "TextField":
                names = [n for n in portion.TextField.getSupportedServiceNames() if ".TextField." in n]
                out.append("<%s>" % (names[0].rsplit(".", 1)[-1] if names else "Field"))
            else:
                out.append(portion.getString())
    return "".join(out)


def parts(content):
    return {"left": text_of(content.LeftText), "center": text_of(content.CenterText), "right": text_of(content.RightText)}


def sheets_and_page_styles(doc):
    """Each sheet, in order, with its page style."""
    styles = doc.StyleFamilies.getByName("PageStyles")
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        yield sheet, styles.getByName(sheet.PageStyle)


def page_styles(doc):
    sheets = []
    for sheet, style in sheets_and_page_styles(doc):
        entry = {"name": sheet.Name}
        for key in ("LeftMargin", "RightMargin", "TopMargin", "BottomMargin", "HeaderIsOn", "FooterIsOn",
                    "HeaderHeight", "FooterHeight", "HeaderBodyDistance", "FooterBodyDistance"):
            entry[key] = style.getPropertyValue(key)
        entry["header"] = parts(style.RightPageHeaderContent)
        entry["footer"] = parts(style.RightPageFooterContent)
        sheets.append(entry)
    return {"sheets": sheets}


def main():
    bridge.dump_document_json(page_styles)


if __name__ == "__main__":
    main()
