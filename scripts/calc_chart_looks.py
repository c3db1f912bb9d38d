#!/usr/bin/python3
"""How LibreOffice Calc shows the charts of a spreadsheet package, as JSON:
per sheet, each chart in order with its category axis ("date" or "text"),
how it sets the labels of that axis ("level": at 0 degrees whatever the
room; "turned when crowded": Calc turns them 45 degrees when they do not
fit level; else "turned N" degrees) and per chart type (Calc's chart type
name) its series, each with the fill colour Calc gives it ("#RRGGBB") and
its axis (0 primary, 1 secondary).
With KG_CALC_PNG set to a file name, the first sheet is also exported as a
PNG picture there, for people to look at.

    /usr/bin/python3 scripts/calc_chart_looks.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_chart_kinds checks this for the charts
kg-sheet writes."""
import os

import calc_bridge as bridge  # beside this script, on its path

DATE_AXIS = 4  # com.sun.star.chart2.AxisType.DATE


def x_labels(embedded):
    """The category axis's labels: their angle, and whether Calc may turn
    them when they overlap (it turns them when they may not overlap)."""
    axis = embedded.getDiagram().getXAxis()
    angle = axis.getPropertyValue("TextRotation") / 100
    if angle != 0:
        return "turned %g" % angle
    return "level" if axis.getPropertyValue("TextCanOverlap") else "turned when crowded"


def chart_of(embedded):
    out = {"types": []}
    if embedded.getDiagram().getPropertyValue("HasXAxis"):
        out["x_labels"] = x_labels(embedded)
    diagram = embedded.getFirstDiagram()
    for cs in diagram.getCoordinateSystems():
        try:
            scale = cs.getAxisByDimension(0, 0).getScaleData()
            out["categories"] = "date" if scale.AxisType == DATE_AXIS else "text"
        except Exception:
            pass
        for ct in cs.getChartTypes():
            series = []
            for ds in ct.getDataSeries():
                series.append({"color": "#%06X" % (ds.Color & 0xFFFFFF), "axis": ds.AttachedAxisIndex})
            out["types"].append({"type": ct.getChartType(), "series": series})
    return out


def looks(doc):
    picture = os.environ.get("KG_CALC_PNG")
    if picture:
        bridge.store_document(doc, picture, "calc_png_Export")
    return bridge.charts_by_sheet(doc, chart_of)


if __name__ == "__main__":
    bridge.dump_document_json(looks)
