#!/usr/bin/python3
"""What LibreOffice Calc finds of the charts in a spreadsheet package, as
JSON: per sheet, each chart in order with its title, whether it shows a
legend, its category range, and per chart type (Calc's chart type name) its data series with
the role and source range of each data sequence and the series label.

    /usr/bin/python3 scripts/calc_sheet_charts.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_chart compares this for a Calc-made book
and for the same book written by kg-sheet (scripts/gen-calc-xlsx-chart-fixtures.py
writes the book and Calc's answer for it)."""

import calc_bridge as bridge  # beside this script, on its path
prop = bridge.prop


def chart_of(embedded):
    out = {}
    title = embedded.getTitleObject()
    out["title"] = "".join(t.String for t in title.getText()) if title is not None else None
    diagram = embedded.getFirstDiagram()
    legend = diagram.getLegend()
    out["legend"] = bool(legend is not None and legend.Show)
    types = []
    for cs in diagram.getCoordinateSystems():
        try:
            categories = cs.getAxisByDimension(0, 0).getScaleData().Categories
            if categories is not None and categories.getValues() is not None:
                out["categories"] = categories.getValues().getSourceRangeRepresentation()
        except Exception:
            pass
        for ct in cs.getChartTypes():
            series = []
            for ds in ct.getDataSeries():
                entry = {}
                for seq in ds.getDataSequences():
                    values = seq.getValues()
                    if values is not None:
                        entry[values.Role] = values.getSourceRangeRepresentation()
                    label = seq.getLabel()
                    if label is not None and label.getSourceRangeRepresentation():
                        entry["label"] = label.getSourceRangeRepresentation()
                series.append(entry)
            types.append({"type": ct.getChartType(), "series": series})
    out["types"] = types
    return out


def features(doc):
    return bridge.charts_by_sheet(doc, chart_of)


def main():
    bridge.dump_document_json(features)


if __name__ == "__main__":
    main()
