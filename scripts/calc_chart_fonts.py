#!/usr/bin/python3
"""The fonts LibreOffice Calc gives the texts of the charts of a spreadsheet
package, as JSON: per sheet, each chart in order with the font (face, size
in points, bold, italic, colour "#RRGGBB") of its title, its axes' titles
and labels (x the first dimension, y the second), its legend and its first
series' data labels.

    /usr/bin/python3 scripts/calc_chart_fonts.py BOOK.xlsx OUT.json [PORT]

The CTest kg-sheet_cli_xlsx_calc_chart_fonts checks this for the charts
kg-sheet writes against Calc's answer for the fixture itself."""

import calc_bridge as bridge  # beside this script, on its path

BOLD = 150.0  # com.sun.star.awt.FontWeight.BOLD


def font_of(props):
    """A text's font from an object with the character properties."""
    if props is None:
        return None
    return {"face": props.CharFontName, "size": round(props.CharHeight, 1), "bold": props.CharWeight >= BOLD,
            "italic": int(props.CharPosture.value != "NONE"), "color": "#%06X" % (props.CharColor & 0xFFFFFF)}


def title_font(title):
    if title is None:
        return None
    runs = title.getText()
    return font_of(runs[0]) if runs else None


def chart_of(embedded):
    out = {"title": title_font(embedded.getTitleObject())}
    diagram = embedded.getFirstDiagram()
    legend = diagram.getLegend()
    out["legend"] = font_of(legend) if legend is not None and legend.Show else None
    cs = diagram.getCoordinateSystems()[0]
    for dim, name in ((0, "x"), (1, "y")):
        axis = cs.getAxisByDimension(dim, 0)
        out[name + "_axis"] = font_of(axis)
        out[name + "_title"] = title_font(axis.getTitleObject())
    series = cs.getChartTypes()[0].getDataSeries()
    out["data_labels"] = font_of(series[0]) if series else None
    return out


def fonts(doc):
    return bridge.charts_by_sheet(doc, chart_of)


if __name__ == "__main__":
    bridge.dump_document_json(fonts)
