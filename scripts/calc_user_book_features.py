#!/usr/bin/python3
"""What LibreOffice Calc finds in a workbook, as JSON, for the features
users put in their books: everything scripts/calc_variant_features.py
reports, and per sheet its visibility, the cells' rotation, indent,
four borders (line style, width, colour), cell style and number format, the
conditional formats of every kind (colour scales, data bars, icon sets,
conditions) by range, a split window, the title columns and the page's
scale, and each chart's kind, series and title.

    /usr/bin/python3 scripts/calc_user_book_features.py BOOK OUT.json [PORT [BOOK2 OUT2.json]...]

scripts/calc_user_book.py makes such a book; the CTest
kg-sheet_cli_calc_user_book compares this report for Calc's package and
for kg-sheet's save of it."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "calc_bridge", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bridge.py"))
bridge = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(bridge)
variant = bridge.load_script("calc_variant_features")
sheet_features = variant.sheet_features
col_row = sheet_features.col_row


def line_of(line):
    return [line.LineStyle, line.LineWidth, line.Color] if line.LineWidth else None


def cell_details(doc, cell):
    out = {"rotation": cell.RotateAngle, "indent": cell.ParaIndent, "style": cell.CellStyle,
           "borders": [line_of(cell.TopBorder), line_of(cell.BottomBorder), line_of(cell.LeftBorder),
                       line_of(cell.RightBorder)],
           "format": doc.NumberFormats.getByKey(cell.NumberFormat).FormatString}
    return out


def entry_of(entry):
    kind = entry.Type
    if kind == 1:
        return {"colour_scale": [[e.Type, e.Formula, e.Color] for e in entry.ColorScaleEntries]}
    if kind == 2:
        return {"data_bar": [entry.Color, entry.AxisColor, [[e.Type, e.Formula] for e in entry.DataBarEntries]]}
    if kind == 3:
        return {"icon_set": [entry.Icons, [[e.Type, e.Formula] for e in entry.IconSetEntries]]}
    if kind == 0:
        return {"condition": [entry.Operator, entry.Formula1, entry.Formula2,
                              sheet_features.style_colours(bridge_doc[0], entry.StyleName)]}
    if kind == 4:
        return {"date": [entry.DateType, sheet_features.style_colours(bridge_doc[0], entry.StyleName)]}
    return {"kind": kind}


bridge_doc = [None]


def rules_of(sheet):
    out = []
    for f in sheet.ConditionalFormats.ConditionalFormats:
        ranges = ",".join(sheet_features.address_text(a) for a in f.Range.RangeAddresses)
        out.append([ranges, [entry_of(f.getByIndex(k)) for k in range(f.getCount())]])
    return sorted(out, key=lambda r: r[0])


def chart_of(chart):
    diagram = chart.getFirstDiagram()
    series = []
    for system in diagram.CoordinateSystems:
        for group in system.ChartTypes:
            for s in group.DataSeries:
                series.append([group.ChartType, [seq.Values.SourceRangeRepresentation for seq in s.DataSequences]])
    return {"title": chart.Title.String if chart.HasMainTitle else None, "series": series}


def features(doc):
    bridge_doc[0] = doc
    found = variant.features(doc)
    controller = doc.CurrentController
    for i, entry in enumerate(found["sheets"]):
        sheet = doc.Sheets.getByIndex(i)
        entry["visible"] = sheet.IsVisible
        entry["details"] = {ref: cell_details(doc, sheet.getCellRangeByName(ref)) for ref in entry["looks"]}
        entry["rules"] = rules_of(sheet)
        entry["title_columns"] = sheet_features.address_text(sheet.TitleColumns) if sheet.PrintTitleColumns else ""
        page = doc.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        entry["page"]["scale_to"] = [page.ScaleToPagesX, page.ScaleToPagesY]
        controller.setActiveSheet(sheet)
        entry["split"] = ([controller.SplitRow, controller.SplitColumn]
                          if controller.getIsWindowSplit() and not controller.hasFrozenPanes() else None)
        charts = sheet.getCharts()
        entry["chart_details"] = [chart_of(charts.getByIndex(k).getEmbeddedObject()) for k in range(charts.Count)]
    return found


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
