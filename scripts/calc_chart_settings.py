#!/usr/bin/python3
"""The settings of each chart of a spreadsheet package as LibreOffice Calc
shows them, as JSON: per sheet, each chart in order with whether it shows a
main title (and its text); per axis ("x", "y") whether it is shown, its
major gridlines and its logarithmic base (none for a linear axis); per chart
type (Calc's names) its curve style for lines, the bars' gap width and
overlap, a stock chart's boxes, open values and high-low lines; and per series its marker (Calc's symbol style, the standard
symbol's number and the size in 1/100 mm).

    /usr/bin/python3 scripts/calc_chart_settings.py BOOK.xlsx OUT.json [PORT [BOOK2 OUT2.json]...]

The CTest kg-sheet_cli_xlsx_calc_chart_looks checks this for the charts
kg-sheet writes."""

import calc_bridge as bridge  # beside this script, on its path


def axis_of(old_axis_shown, axis):
    out = {"shown": bool(old_axis_shown), "gridlines": bool(axis.getGridProperties().getPropertyValue("Show"))}
    scaling = axis.getScaleData().Scaling
    if scaling is not None and scaling.getImplementationName().endswith("LogarithmicScaling"):
        # The scaling maps its base to 1: the base is what 100 maps to, inverted.
        out["log_base"] = round(100 ** (1 / scaling.doScaling(100)), 6)
    return out


def chart_of(embedded):
    out = {"types": [], "series": [], "title": bool(embedded.getPropertyValue("HasMainTitle"))}
    if out["title"]:
        out["title_text"] = embedded.getTitle().getPropertyValue("String")
    old = embedded.getDiagram()
    for cs in embedded.getFirstDiagram().getCoordinateSystems():
        out["axes"] = {"x": axis_of(old.getPropertyValue("HasXAxis"), cs.getAxisByDimension(0, 0)),
                       "y": axis_of(old.getPropertyValue("HasYAxis"), cs.getAxisByDimension(1, 0))}
        for ct in cs.getChartTypes():
            entry = {"type": ct.getChartType()}
            names = [p.Name for p in ct.getPropertySetInfo().getProperties()]
            if "CurveStyle" in names:
                entry["curve"] = ct.getPropertyValue("CurveStyle").value
            if "Japanese" in names:
                # A stock chart: boxes between open and close, open shown, high-low lines.
                entry["stock"] = [bool(ct.getPropertyValue(n)) for n in ("Japanese", "ShowFirst", "ShowHighLow")]
            if "GapwidthSequence" in names:
                entry["gap"] = list(ct.getPropertyValue("GapwidthSequence"))[:1]
                entry["overlap"] = list(ct.getPropertyValue("OverlapSequence"))[:1]
            out["types"].append(entry)
            for ds in ct.getDataSeries():
                symbol = ds.getPropertyValue("Symbol")
                marker = {"symbol": symbol.Style.value}
                if symbol.Style.value == "STANDARD":
                    marker["standard"] = symbol.StandardSymbol
                if symbol.Style.value != "NONE":
                    marker["size"] = symbol.Size.Width
                out["series"].append(marker)
    return out


def settings(doc):
    return bridge.charts_by_sheet(doc, chart_of)


if __name__ == "__main__":
    bridge.dump_document_json(settings)
