#!/usr/bin/env python3
"""Writes the chart engine's embedded data files.

  src-pptx-com-addin/engine/data/chart-schema.json      the document schema
  src-pptx-com-addin/engine/data/defaults/<type>.json   one default document per type name
  src-pptx-com-addin/engine/data/default-fixture.json   the reference chart with its recorded layout

Every default document is one shared base plus the few values that differ by
chart type (the tables near the end). The schema is written from the same key
lists; a `default` is recorded on a schema key when every default document
holds the same value there. The outputs are committed; run this script again
after changing it:

  python3 scripts/gen-default-documents.py
"""

import copy
import json
import os
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "src-pptx-com-addin", "engine", "data")

# ---------------------------------------------------------------------------
# [SECTION] Chart types
# ---------------------------------------------------------------------------

# Type names with a default document, and the chart type stored inside.
TYPE_NAMES = [
    "barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", "pie",
    "scatter", "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall",
]
RESOLVED = {"donut": "pie", "bubble": "scatter"}

SERIES_LAYOUT_DESCRIPTIONS = {
    "seriesRows": "row 0 is the category header; each later row is one series",
    "categoryValue": "two columns per row: [Category, Value]",
    "pointRows": "row 0 names the metrics; each later row is one point",
    "widthRowThenHeightRows": "row 1 sizes the bars (never drawn); rows 2+ are stacked height segments",
}

# type: (label, optionBag, family, seriesLayout, minRows, minCols, description)
CHART_TYPES = {
    "barMekko": ("Bar Mekko", "barMekko", "mekko", "widthRowThenHeightRows", 3, 2,
                 "Bars whose width encodes one metric and height another; first data row sets widths."),
    "clusteredBar": ("Clustered Bar", "bar", "bar", "seriesRows", 2, 2,
                     "Side-by-side bars comparing series within each category."),
    "combo": ("Combo Chart", "combo", "combo", "seriesRows", 2, 2,
              "Mixed bar and line series on shared or dual axes. Bar series share a stacked or clustered layout."),
    "line": ("Line Chart", "line", "line", "seriesRows", 2, 2,
             "Trends over an ordered domain, one line per series."),
    "mekko": ("Marimekko", "mekko", "mekko", "seriesRows", 2, 2,
              "Variable-width stacked bars where both axes are percentages."),
    "pie": ("Pie Chart", "pie", "pie", "categoryValue", 2, 2,
            "Share of a single total across categories."),
    "scatter": ("Scatter Plot", "scatter", "scatter", "pointRows", 2, 3,
                "Points positioned by two metrics, optionally sized and grouped."),
    "stackedArea": ("Stacked Area", "area", "area", "seriesRows", 2, 2,
                    "Filled stacked series showing composition over an ordered domain."),
    "stackedArea100": ("100% Stacked Area", "area", "area", "seriesRows", 2, 2,
                       "Stacked area normalized to 100% to show changing mix."),
    "stackedBar": ("Stacked Bar", "bar", "bar", "seriesRows", 2, 2,
                   "Bars stacked to show composition and category totals."),
    "stackedBar100": ("100% Stacked Bar", "bar", "bar", "seriesRows", 2, 2,
                      "Stacked bars normalized to 100% to compare mix, not size."),
    "waterfall": ("Waterfall", "waterfall", "waterfall", "seriesRows", 2, 2,
                  "Running total showing how contributions bridge two values."),
}


def registry():
    chart_types = {}
    for name, (label, bag, family, layout, min_rows, min_cols, desc) in CHART_TYPES.items():
        chart_types[name] = {
            "label": label,
            "description": desc,
            "optionBag": bag,
            "family": family,
            "seriesLayout": layout,
            "seriesLayoutDescription": SERIES_LAYOUT_DESCRIPTIONS[layout],
            "minRows": min_rows,
            "minCols": min_cols,
            "status": "stable",
        }
    return {
        "aliases": {"bubble": "scatter", "donut": "pie", "area": "stackedArea", "area100": "stackedArea100"},
        "deprecatedAliases": ["area", "area100"],
        "chartTypes": chart_types,
    }


# ---------------------------------------------------------------------------
# [SECTION] Schema building blocks
# ---------------------------------------------------------------------------

def described(node, description):
    if description:
        node["description"] = description
    return node


def t_string(enum=None, description=None):
    node = {"type": "string"}
    if enum is not None:
        node["enum"] = list(enum)
    return described(node, description)


def t_number(minimum=None, maximum=None, description=None):
    node = {"type": "number"}
    if minimum is not None:
        node["minimum"] = minimum
    if maximum is not None:
        node["maximum"] = maximum
    return described(node, description)


def t_boolean(description=None):
    return described({"type": "boolean"}, description)


def t_nullable(node):
    """The same node that also takes null (and null among its enum values)."""
    node = copy.deepcopy(node)
    node["type"] = [node["type"], "null"] if isinstance(node["type"], str) else node["type"] + ["null"]
    if "enum" in node:
        node["enum"] = node["enum"] + [None]
    return node


def t_object(properties, description=None, additional=True):
    node = {"type": "object", "properties": properties, "additionalProperties": additional}
    return described(node, description)


def t_map(value_schema, description=None):
    """An object whose every key takes the same shape."""
    return described({"type": "object", "additionalProperties": value_schema}, description)


def t_open(description=None):
    """An object whose content is not checked."""
    return described({"type": "object", "additionalProperties": True}, description)


def t_any(description):
    """Any value, not checked."""
    return {"description": description}


def t_array(items=None, description=None, min_items=None):
    node = {"type": "array"}
    if items is not None:
        node["items"] = items
    if min_items is not None:
        node["minItems"] = min_items
    return described(node, description)


def index_overrides():
    return t_open("Per-index overrides; keys are indices, values are style patches.")


def em_gap(description):
    return t_number(0, 6, description)


def text_block(axis_title=False):
    props = {
        "id": t_string(description="Element id of the text."),
        "visible": t_boolean(),
        "text": t_string(description="The text as simple HTML markup (font tags with face and colour)."),
        "fontFamily": t_string(),
        "fontSize": t_number(0),
        "fontColor": t_string(description="Colour."),
        "fontWeight": t_string(["normal", "bold"]),
        "fontStyle": t_string(["normal", "italic"]),
        "textDecoration": t_string(["none", "underline"]),
        "backgroundColor": t_string(),
        "textAlign": t_string(),
        "width": t_number(0, description="Box width."),
        "height": t_number(0, description="Box height."),
        "x": t_number(),
        "y": t_number(),
        "leftXPercentage": t_number(description="Left edge of the box as a fraction."),
        "topYPercentage": t_number(description="Top edge of the box as a fraction."),
        "positionRelativeTo": t_string(["fullChart", "drawableChartArea"],
                                       "Reference area of the position."),
        "shiftDirection": t_string(),
        "rotation": t_number(description="Degrees."),
        "movable": t_boolean(),
        "deletable": t_boolean(),
        "selectors": t_open(),
        "spacing": t_object({
            "edge": em_gap("Gap toward the canvas edge, in em."),
            "inner": em_gap("Gap toward the plot (axis titles: toward the tick labels), in em."),
        }),
    }
    if axis_title:
        props["maxLines"] = t_number(0, description="Wrap cap in lines; 0 for no cap.")
    return t_object(props)


def text_font(color_by_series=False, nullable=False):
    props = {
        "fontSize": t_number(0),
        "fontColor": t_string(description="Colour."),
        "fontFamily": t_string(),
        "fontWeight": t_string(["normal", "bold"]),
        "fontStyle": t_string(["normal", "italic"]),
    }
    if color_by_series:
        props["colorBySeries"] = t_boolean("Each label takes its series colour instead of fontColor.")
    node = t_object(props)
    return t_nullable(node) if nullable else node


def custom_format_schema():
    return t_object({
        "scaleDown": t_number(description="The value is divided by 10 to this power before it is written."),
        "decimalPlaces": t_number(0, 100, "Decimals written; the fraction is dropped."),
        "forceDecimals": t_boolean("false trims trailing zeros."),
        "thousandSeparator": t_string(description="Between groups of three integer digits; empty for none."),
        "decimalSeparator": t_string(description="Between the integer digits and the decimals."),
        "prefix": t_string(description="Written after the sign, before the digits."),
        "postfix": t_string(description="Written after the digits."),
        "signDisplay": t_string(description="Kept as stored."),
    }, "The fields of a custom number format; a field of another type counts as absent.")


def number_format(nullable=False):
    node = t_object({
        "mode": t_string(description="custom or linked."),
        "source": t_string(description="What a linked format follows."),
        "customFormat": custom_format_schema(),
    })
    return t_nullable(node) if nullable else node


def leadline():
    return t_object({
        "enabled": t_boolean(),
        "attachTo": t_string(),
        "minLength": t_number(0),
        "color": t_string(),
        "width": t_number(0),
        "opacity": t_number(0, 1),
        "route": t_string(),
    })


def guide_spacing():
    return t_object({
        "edge": em_gap("Gap toward the canvas edge or the element stacked outside it, in em."),
        "inner": em_gap("Gap toward the plot, in em."),
        "axis": t_string(["vertical", "horizontal"],
                         "Dock axis on which the spacing was set; docking on the other axis clears it."),
    })


def series_stroke_lists(dash_arrays=True):
    lists = {
        "seriesStrokes": t_array(t_nullable(t_string()),
                                 "Outline colour per series; null derives it from the series colour."),
        "seriesStrokeWidths": t_array(t_nullable(t_number(0)), "Outline width per series."),
    }
    if dash_arrays:
        lists["seriesStrokeDashArrays"] = t_array(t_nullable(t_string()), "Outline dash array per series.")
    return lists


def point_marker():
    return t_object({
        "shape": t_string(["circle", "square", "diamond", "triangle"]),
        "radius": t_number(0, description="Marker radius in px."),
        "fill": t_nullable(t_string(description="Null derives the fill from the series colour.")),
        "stroke": t_string(),
        "strokeWidth": t_number(0),
        "strokeDashArray": t_string(),
        "series": index_overrides(),
        "overrides": index_overrides(),
    })


CURVE_TYPES = ["linear", "cardinal", "step", "basis", "monotone", "catmullRom"]

# ---------------------------------------------------------------------------
# [SECTION] Schema: option groups
# ---------------------------------------------------------------------------


def legend_schema():
    return t_object({
        "visible": t_boolean(),
        "colors": t_array(t_string(), "Series colours in series order."),
        "position": t_string(description="Dock slot."),
        "orientation": t_string(),
        "reverseOrder": t_boolean(),
        "dockOrder": t_number(description="Arrival order among blocks docked on the same side."),
        "titleRow": t_boolean("Sit beside the title or footnote when it fits."),
        "x": t_number(),
        "y": t_number(),
        "outsideChart": t_boolean("Free and placed outside the chart on the slide."),
        "slideLeft": t_number(description="Position on the slide in points from its left edge."),
        "slideTop": t_number(description="Position on the slide in points from its top edge."),
        "text": text_font(color_by_series=True),
        "entryGap": em_gap("Gap between entries in em of the legend font."),
        "markerGap": em_gap("Gap between marker and label in em."),
        "frame": t_nullable(t_object({
            "fill": t_nullable(t_string()),
            "stroke": t_nullable(t_string()),
            "strokeWidth": t_number(0, 10),
        }, "Box behind the legend; shown when it has a fill or an outline.")),
        "itemVisibility": index_overrides(),
        "spacing": guide_spacing(),
    })


def direct_labels_schema():
    return t_object({
        "visible": t_boolean(),
        "side": t_string(["right", "left"]),
        "text": text_font(color_by_series=True),
        "overrides": index_overrides(),
    }, "Series names drawn where each line ends instead of in the legend.")


def size_key_schema():
    return t_object({
        "visible": t_boolean(),
        "mode": t_string(["wide", "compact"], "wide: circles side by side; compact: nested circles."),
        "orientation": t_string(["horizontal", "vertical"]),
        "position": t_string(description="Dock slot as for the legend, or free."),
        "dockOrder": t_number(),
        "titleRow": t_boolean(),
        "x": t_number(),
        "y": t_number(),
        "outsideChart": t_boolean(),
        "slideLeft": t_number(),
        "slideTop": t_number(),
        "values": t_nullable(t_array(t_number(0), "Reference sizes; null picks round values.")),
        "title": t_nullable(t_string(description="Key title; null uses the size column's header.")),
        "titleVisible": t_boolean(),
        "titlePosition": t_string(["auto", "above", "beside"]),
        "text": text_font(),
        "titleText": text_font(nullable=True),
        "labelText": text_font(nullable=True),
        "labelPosition": t_string(["auto", "beside", "below"]),
        "gap": em_gap("Gap between circles (wide mode), in em of the label font."),
        "numberFormat": number_format(nullable=True),
        "circles": t_nullable(t_object({
            "fill": t_string(description="none, bubbles or a colour."),
            "stroke": t_string(),
            "strokeWidth": t_number(0, 10),
        })),
        "spacing": guide_spacing(),
    }, "Bubble size key of scatter charts with a size column.")


def axis_schema():
    return t_object({
        "id": t_string(description="Axis role: primaryRange, secondaryRange, domain or unused."),
        "axisTitle": text_block(axis_title=True),
        "gridlines": t_object({
            "visible": t_boolean(),
            "color": t_string(),
            "width": t_number(0),
            "dashArray": t_string(description="Dash lengths, such as 5,5."),
            "opacity": t_number(0, 1),
            "overrides": index_overrides(),
        }),
        "visible": t_boolean(),
        "enabled": t_boolean(),
        "position": t_string(description="The side."),
        "scaleType": t_string(description="linear for value axes, band for category axes."),
        "axisColor": t_string(),
        "axisWidth": t_number(0),
        "labels": t_open("Tick labels."),
        "tickMarks": t_open("Tick marks."),
        "breaks": t_array(t_any("One axis break."), "Axis breaks of a value axis."),
        "boundSeries": t_any("Indexes of the series drawn against this axis."),
        "categoryAlignment": t_string(["edge", "center"],
                                      "Line and area category axis: categories on the plot edges or centred in their slots."),
    })


def label_group(data_labels):
    props = {
        "visible": {"anyOf": [t_boolean(), t_array(t_boolean())],
                    "description": "One switch, or one per series."},
        "fontSize": t_number(0),
        "fontColor": t_string(),
        "fontFamily": t_string(),
        "fontWeight": t_string(),
        "fontStyle": t_string(),
        "textDecoration": t_string(),
        "backgroundColor": t_string(),
        "leadline": leadline(),
        "numberFormat": number_format(),
        "overrides": index_overrides(),
    }
    if data_labels:
        props["displayType"] = t_string()
        props["labelParts"] = t_array(t_string())
        props["numberFormatAbsolute"] = number_format()
        props["numberFormatPercentage"] = number_format()
    return t_object(props)


def shaded_region_schema():
    return t_object({
        "x": t_object({"from": t_any("Region edge."), "to": t_any("Region edge.")},
                      "Span along the category axis; missing: the full plot width."),
        "y": t_object({
            "from": t_any("Region edge."),
            "to": t_any("Region edge."),
            "rangeAxis": t_string(["primaryRange", "secondaryRange"]),
        }, "Span along the value axis; missing: the full plot height."),
        "label": t_object({"text": t_string(), "visible": t_boolean()}),
        "fill": t_object({"color": t_string(), "opacity": t_number(0, 1)}),
        "border": t_object({"color": t_string(), "width": t_number(0), "dashArray": t_string()}),
    })


def annotations_schema():
    return t_object({
        "totals": label_group(False),
        "dataLabels": label_group(True),
        "cagrs": index_overrides(),
        "differenceArrows": index_overrides(),
        "levelArrows": index_overrides(),
        "levelLines": index_overrides(),
        "shadedRegions": t_map(shaded_region_schema(), "Tinted spans behind the series, by id."),
    })


def series_labels_schema():
    return t_object({
        "visible": t_boolean(),
        "fontSize": t_number(0),
        "fontColor": t_string(),
        "fontFamily": t_string(),
        "connector": t_open(),
        "overrides": index_overrides(),
    })


# ---------------------------------------------------------------------------
# [SECTION] Schema: chart-type option bags
# ---------------------------------------------------------------------------


def line_bag():
    return t_object({
        "width": t_number(0, description="Stroke width in px."),
        "strokeDashArray": t_string(),
        "drawPoints": t_boolean(),
        "curveType": t_string(CURVE_TYPES),
        "curveParameter": t_number(),
        "shadowIntensity": t_number(0),
        "pointMarker": point_marker(),
        "overrides": index_overrides(),
    })


def area_bag():
    return t_object({
        "width": t_number(0),
        "strokeDashArray": t_string(),
        "drawPoints": t_boolean(),
        "curveType": t_string(CURVE_TYPES),
        "curveParameter": t_number(),
        "shadowIntensity": t_number(0),
        "fillOpacity": t_number(0, 1),
        "fillType": t_string(["solid", "gradient"]),
        "fillOpacityTop": t_number(0, 1),
        "fillOpacityBottom": t_number(0, 1),
        "gradientTarget": t_string(),
        "strokeOpacity": t_number(0, 1),
        "pointMarker": point_marker(),
        "dataLabels": t_object({"overrides": index_overrides()}),
        "overrides": index_overrides(),
    })


def bar_bag():
    props = {
        "padding": t_number(0, 1, "Gap between bars, 0 to 1."),
        "cornerRadius": t_number(0),
        "reverseStackOrder": t_boolean(),
        "series": t_array(t_open()),
        "overrides": index_overrides(),
    }
    props.update(series_stroke_lists())
    return t_object(props)


def bar_mekko_bag():
    return t_object({
        "sort": t_string(["heightDesc", "heightAsc", "widthDesc", "widthAsc", "dataOrder", "desc", "asc"],
                         "Column order along the width axis."),
        "overrides": index_overrides(),
    })


def mekko_bag():
    return t_object({
        "showTotals": t_boolean("Totals shown; annotations.totals.visible is the preferred switch."),
        "overrides": index_overrides(),
    })


def combo_bag():
    return t_object({
        "seriesTypes": t_map(t_string(["bar", "line", "area"]), "Render type of each series, by series index."),
        "baseChartType": t_nullable(t_string(["clusteredBar", "stackedBar"])),
        "barLayout": t_string(["stacked", "clustered"], "Shared geometry of every bar series."),
    })


def pie_bag():
    props = {
        "innerRadiusRatio": t_number(0, 1, "0 is a full pie."),
        "centerLabel": t_object({
            "visible": t_boolean(),
            "content": t_string(["total", "custom", "slice"]),
            "text": t_string(description="Headline when content is custom."),
            "slice": t_number(0, description="Slice (data row, 0-based) shown when content is slice."),
            "sliceMetric": t_string(["value", "share"]),
            "numberFormat": number_format(),
            "shareNumberFormat": number_format(),
            "caption": t_string(description="Smaller second line; empty for none."),
            "captionPosition": t_string(["below", "above"]),
            "fontSize": t_number(0, description="Headline size in pt before fitting."),
            "fontFamily": t_string(),
            "fontColor": t_string(),
            "fontWeight": t_string(),
            "fontStyle": t_string(["normal", "italic"]),
            "captionFontSize": t_number(0, description="Caption size in pt before fitting."),
            "captionFontColor": t_string(),
            "captionFontWeight": t_string(),
            "captionFontStyle": t_string(["normal", "italic"]),
        }, "Headline in the donut hole."),
        "scaleFactor": t_number(0),
        "labelVisibilityThreshold": t_number(0),
        "explode": t_array(t_number(), "Per-slice explode offsets."),
        "line": t_object({"color": t_string(), "width": t_number(0), "dashArray": t_string()},
                         "Slice outline."),
        "overrides": index_overrides(),
    }
    props.update(series_stroke_lists())
    return t_object(props)


def scatter_bag():
    props = {
        "diameter": t_number(0, description="Marker diameter in px."),
        "shape": t_string(),
        "shapes": t_array(t_string(), "Per-series shapes."),
        "overrides": index_overrides(),
        "dataLabels": t_object({"overrides": index_overrides()}),
        "labelContent": t_array(t_string(["name", "x", "y", "size"]),
                                "What each point label shows, in this order."),
    }
    props.update(series_stroke_lists())
    return t_object(props)


def waterfall_bag():
    props = {
        "totalBarColor": t_string(description="Colour of total bars."),
        "totalLegendLabel": t_string(),
        "connectorOverrides": index_overrides(),
        "columns": t_map(t_object({
            "isTotal": t_boolean("Show the running total here; the column's own value is ignored."),
            "startBar": t_boolean("Begin a new sequence from zero."),
            "showSegments": t_boolean("Draw a total as per-series segments."),
        }), "Per-column structure, keyed by 0-based data column index."),
        "overrides": index_overrides(),
    }
    props.update(series_stroke_lists(dash_arrays=False))
    return t_object(props)


# ---------------------------------------------------------------------------
# [SECTION] Schema: top level
# ---------------------------------------------------------------------------

CHART_TYPE_ENUM = [
    "barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", "pie", "scatter",
    "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall",
]


def schema_properties():
    return {
        "chartType": t_string(CHART_TYPE_ENUM, "The chart type; donut and bubble resolve to pie and scatter."),
        "seriesData": t_array(
            t_array({"type": ["string", "number", "boolean", "null"]}, "One row of cells."),
            "The data grid, laid out as the chart type's seriesLayout says.", min_items=2),
        "id": t_string(description="The chart's id."),
        "version": t_string(description="The application version the document was last migrated to."),
        "title": text_block(),
        "subtitle": text_block(),
        "footnote": text_block(),
        "isDataTransposed": t_boolean("true: the rows of seriesData are series."),
        "seriesDataSource": t_any("Where the data grid was taken from."),
        "scaleLink": t_any("Same-scale link: charts with the same id share one value-axis range."),
        "sheetCells": t_any("The data sheet's formulas, fills and conditional formats kept with the chart."),
        "orientation": t_string(["vertical", "horizontal"]),
        "backgroundColor": t_string(),
        "canvas": t_object({
            "width": t_number(0, description="Canvas width in px."),
            "height": t_number(0, description="Canvas height in px."),
            "topMargin": t_number(),
            "bottomMargin": t_number(),
            "leftMargin": t_number(),
            "rightMargin": t_number(),
        }),
        "chartPositionPercentages": t_object({
            "left": t_number(), "right": t_number(), "top": t_number(), "bottom": t_number(),
        }, "Plot area as fractions of the canvas."),
        "legend": legend_schema(),
        "directLabels": direct_labels_schema(),
        "sizeKey": size_key_schema(),
        "axes": t_map(axis_schema(), "One axis object per side: left, bottom, right, top."),
        "annotations": annotations_schema(),
        "seriesLabels": series_labels_schema(),
        "multilines": t_array(t_object({
            "id": t_string(),
            "deletable": t_boolean(),
            "type": t_string(),
            "text": t_string(),
            "x": t_number(),
            "y": t_number(),
        }), "Further free text items."),
        "origin": t_open("Where the data comes from."),
        "area": area_bag(),
        "bar": bar_bag(),
        "barMekko": bar_mekko_bag(),
        "combo": combo_bag(),
        "line": line_bag(),
        "mekko": mekko_bag(),
        "pie": pie_bag(),
        "scatter": scatter_bag(),
        "waterfall": waterfall_bag(),
    }


def chart_schema():
    return {
        "$schema": "https://json-schema.org/draft/2020-12/schema",
        "$id": "https://korvagraph.invalid/schema/chart-schema.json",
        "title": "KorvaGraph chart data",
        "description": "Generated from the chart-type registry by scripts/gen-default-documents.py; not edited by hand.",
        "type": "object",
        "required": ["chartType", "seriesData"],
        "properties": schema_properties(),
        "additionalProperties": True,
        "x-korvagraph": registry(),
    }


# ---------------------------------------------------------------------------
# [SECTION] Default documents: the shared base
# ---------------------------------------------------------------------------

def font_markup(text, color=None, style=None):
    attrs = 'face="Arial"'
    if color:
        attrs += ' color="%s"' % color
    if style:
        attrs += ' style="%s"' % style
    return "<font %s>%s</font>" % (attrs, text)


def custom_format(postfix="", axis=False):
    fmt = {"decimalPlaces": 0, "decimalSeparator": ".", "thousandSeparator": ",",
           "prefix": "", "postfix": postfix, "scaleDown": 0}
    if axis:
        fmt["forceDecimals"] = True
        fmt["signDisplay"] = "auto"
    return fmt


def title_block(key):
    texts = {
        "title": font_markup("Title - Double-click to edit ", color="#333333"),
        "subtitle": font_markup("Subtitle - Double-click to edit", style="color: #555555;"),
        "footnote": font_markup("Footnote - Double-click to edit", color="#666666"),
    }
    return {
        "id": "multiline-" + key,
        "visible": False,
        "text": texts[key],
        "fontSize": 6 if key == "footnote" else 11,
        "backgroundColor": "transparent",
        "textAlign": "left",
        "positionRelativeTo": "fullChart",
        "shiftDirection": "shiftUp" if key == "footnote" else "shiftDown",
        "movable": False,
        "deletable": False,
        "selectors": {"resizable": False},
        "topYPercentage": 0,
        "height": 0,
        "leftXPercentage": 0,
        "width": 0,
    }


def axis(side):
    value_axis = side in ("left", "right")
    title_text = {"left": "Values", "bottom": "Categories", "right": "Secondary Values"}
    axis_title = {
        "id": "multiline-%s-title" % side,
        "text": font_markup(title_text[side], style="color: #555555;") if side in title_text else "",
        "visible": False,
        "fontFamily": "Arial", "fontSize": 11, "fontColor": "black",
        "backgroundColor": "transparent",
        "textAlign": "center",
        "movable": False, "deletable": False,
        "selectors": {"resizable": False},
    }
    if side != "top":
        axis_title["rotation"] = {"left": -90, "bottom": 0, "right": 90}[side]
    if value_axis:
        axis_title["positionRelativeTo"] = "drawableChartArea"

    labels = {
        "visible": True,
        "fontFamily": "Arial", "fontSize": 12, "fontColor": "black",
        "distanceFromAxis": 8,
        "overrides": {"byIndex": {}, "byValue": {}},
        "numberFormat": {"mode": "custom", "customFormat": custom_format(axis=True)},
    }
    if value_axis:
        labels["fontWeight"] = "normal"
        labels["preferredTickInterval"] = None
        labels["customTickInterval"] = None
    if side != "top":
        labels["customMin"] = None
        labels["customMax"] = None
    if side == "bottom":
        labels["position"] = "bottom"
        labels["fitMechanism"] = "wrap"
        labels["wrapMaxLines"] = 5
        labels["dateFormat"] = {"format": "MMM D, YYYY", "treatAsDate": False}
    if side == "top":
        labels["fitMechanism"] = "alternating"

    doc = {
        "id": {"left": "primaryRange", "bottom": "domain", "right": "secondaryRange", "top": "unused"}[side],
        "position": side,
        "scaleType": "linear" if value_axis else "band",
        "visible": side == "left" or side == "bottom",
        "enabled": side == "left" or side == "bottom",
        "axisColor": "#666666",
        "axisWidth": 1,
        "tickMarks": {"visible": value_axis},
        "gridlines": {
            "visible": False,
            "color": "#cccccc" if side == "right" else "#aaaaaa",
            "width": 0.5,
            "dashArray": "5,5",
            "opacity": 0.5 if side == "right" else 0.8,
            "overrides": {},
        },
        "axisTitle": axis_title,
        "labels": labels,
    }
    if value_axis:
        doc["breaks"] = []
    if side == "right":
        doc["boundSeries"] = []
    return doc


def label_defaults(data_labels):
    group = {
        "visible": [False] * 10 if data_labels else True,
        "fontSize": 10,
        "fontColor": "black",
        "fontFamily": "Arial",
        "fontWeight": "normal",
        "fontStyle": "normal",
        "textDecoration": "none",
        "backgroundColor": "transparent",
        "leadline": {"enabled": True, "attachTo": "geometry", "minLength": 18, "color": "#666666",
                     "width": 0.85, "opacity": 0.9, "route": "auto"},
        "numberFormat": {"mode": "custom", "customFormat": custom_format()},
    }
    if data_labels:
        group["displayType"] = "absolute"
        group["labelParts"] = ["absolute"]
        group["numberFormatAbsolute"] = {"mode": "linked", "source": "dataLabels",
                                         "customFormat": custom_format()}
        group["numberFormatPercentage"] = {"mode": "custom", "customFormat": custom_format("%")}
    return group


def point_marker_defaults():
    return {"shape": "circle", "radius": 3, "fill": None, "stroke": "#ffffff", "strokeWidth": 1,
            "strokeDashArray": "", "series": {}, "overrides": {}}


def base_document():
    return {
        "chartType": "",
        "seriesData": [],
        "id": "",
        "version": "1.8.30",
        "title": title_block("title"),
        "subtitle": title_block("subtitle"),
        "footnote": title_block("footnote"),
        "isDataTransposed": True,
        "seriesDataSource": None,
        "orientation": "vertical",
        "backgroundColor": "transparent",
        "canvas": {"width": 800, "height": 450},
        "chartPositionPercentages": {"left": 0.1, "right": 0.9, "top": 0.1, "bottom": 0.9},
        "legend": {
            "visible": False,
            "colors": ["#8B0000"],
            "position": "leftBottom",
            "orientation": "vertical",
            "reverseOrder": False,
            "x": 0.13,
            "y": 0.05,
            "text": {"fontColor": "black", "fontFamily": "Arial", "fontSize": 11},
            "itemVisibility": {},
        },
        "axes": {side: axis(side) for side in ("left", "bottom", "right", "top")},
        "annotations": {
            "totals": label_defaults(False),
            "dataLabels": label_defaults(True),
            "cagrs": {},
            "differenceArrows": {},
            "levelArrows": {},
            "levelLines": {},
            "horizontalLevelLines": {},
        },
        "seriesLabels": {
            "visible": False,
            "fontSize": 12,
            "fontColor": "#333333",
            "fontFamily": "Arial",
            "connector": {"color": "#555555", "width": 1},
            "overrides": {},
        },
        "multilines": [],
        "origin": {"_pendingData": None, "autoUpdate": True, "connection": {}, "lastChecked": None,
                   "lastUpdated": None, "name": "", "type": "local-spreadsheet"},
        "line": {"width": 2, "strokeDashArray": "", "drawPoints": False, "curveType": "cardinal",
                 "curveParameter": 0.85, "shadowIntensity": 0, "pointMarker": point_marker_defaults(),
                 "overrides": {}},
        "area": {"width": 2, "strokeDashArray": "", "drawPoints": False, "curveType": "linear",
                 "curveParameter": 1, "shadowIntensity": 0, "fillOpacity": 0.6, "fillType": "solid",
                 "fillOpacityTop": 0.35, "fillOpacityBottom": 0.05, "gradientTarget": "transparent",
                 "strokeOpacity": 1, "pointMarker": point_marker_defaults(),
                 "dataLabels": {"overrides": {}}, "overrides": {}},
        "bar": {"padding": 0.3, "cornerRadius": 0, "reverseStackOrder": False, "seriesStrokes": [],
                "seriesStrokeWidths": [], "seriesStrokeDashArrays": [], "series": []},
        "barMekko": {"sort": "heightDesc", "overrides": {}},
        "mekko": {"showTotals": True, "overrides": {}},
        "combo": {"seriesTypes": {}, "baseChartType": None, "barLayout": "stacked"},
        "pie": {"innerRadiusRatio": 0, "scaleFactor": 0.9, "labelVisibilityThreshold": 0, "explode": [],
                "line": {"color": "#ffffff", "width": 1, "dashArray": ""}, "seriesStrokes": [],
                "seriesStrokeWidths": [], "seriesStrokeDashArrays": [], "overrides": {}},
        "scatter": {"diameter": 10, "shape": "circle", "shapes": [], "seriesStrokes": [],
                    "seriesStrokeWidths": [], "seriesStrokeDashArrays": [], "overrides": {}},
        "waterfall": {"totalBarColor": "#808080", "totalLegendLabel": "Total", "seriesStrokes": [],
                      "seriesStrokeWidths": [], "connectorOverrides": {},
                      "columns": {"2": {"isTotal": True}}, "overrides": {}},
    }


# ---------------------------------------------------------------------------
# [SECTION] Default documents: what differs by type
# ---------------------------------------------------------------------------

def rows(header, *series):
    return [list(header)] + [list(s) for s in series]


SERIES_DATA = {}
for _t in ("clusteredBar", "stackedBar", "stackedBar100"):
    SERIES_DATA[_t] = rows(["", "Q1", "Q2", "Q3"], ["Series 1", 10, 20, 15], ["Series 2", 15, 10, 25])
for _t in ("line", "stackedArea", "stackedArea100"):
    SERIES_DATA[_t] = rows(["", "Q1", "Q2", "Q3", "Q4"], ["Series 1", 10, 20, 15, 25],
                           ["Series 2", 15, 10, 25, 20])
SERIES_DATA["combo"] = rows(["", "Q1", "Q2", "Q3", "Q4"], ["Line Series", 10, 20, 15, 25],
                            ["Bar Series 1", 15, 10, 25, 20], ["Bar Series 2", 8, 12, 18, 14])
SERIES_DATA["mekko"] = rows(["", "North America", "Europe", "Asia Pacific"], ["Electronics", 120, 100, 150],
                            ["Clothing", 80, 90, 110], ["Food", 60, 70, 90])
SERIES_DATA["barMekko"] = rows(["", "Segment A", "Segment B", "Segment C", "Segment D", "Segment E"],
                               ["Width", 22, 14, 28, 18, 12], ["Series 1", 43, 30, 27, 20, 12])
SERIES_DATA["waterfall"] = rows(["", "Start", "Contribution", "Total"], ["Value", 100, 50, 0])
SERIES_DATA["pie"] = SERIES_DATA["donut"] = rows(["Category", "Value"], ["North", 45], ["South", 25],
                                                 ["East", 15], ["West", 15])
_POINTS = [(10, 15), (12, 25), (20, 30), (25, 22), (28, 12)]
SERIES_DATA["scatter"] = rows(["", "Metric X", "Metric Y", "Size", "Group"],
                              *[["Point %d" % (i + 1), x, y, 1, "Metric Y"] for i, (x, y) in enumerate(_POINTS)])
SERIES_DATA["bubble"] = rows(["", "Metric X", "Metric Y", "Size", "Group"],
                             *[["Point %d" % (i + 1), x, y, s, "Metric Y"]
                               for i, ((x, y), s) in enumerate(zip(_POINTS, [20, 45, 30, 15, 50]))])

# Title and subtitle box: (leftXPercentage, width).
TITLE_BOX = {
    "bubble": (0.04598217010498047, 752.2142639160156),
    "scatter": (0.04598217010498047, 752.2142639160156),
    "pie": (0.01375, 783), "donut": (0.01375, 783), "barMekko": (0.01375, 783),
    "line": (0.15908153915405274, 656.7347686767578),
    "stackedArea": (0.15908153915405274, 656.7347686767578),
    "clusteredBar": (0.15908153915405274, 666.7347686767578),
    "stackedBar": (0.15908153915405274, 666.7347686767578),
    "stackedArea100": (0.17019762420654294, 647.8419006347656),
    "stackedBar100": (0.18796970748901365, 643.624234008789),
    "mekko": (0.21036589050292967, 625.7072875976562),
    "combo": (0.19268925094604492, 614.0628631591796),
    "waterfall": (0.057098255157470704, 748.3213958740234),
}

TWO = ["#8B0000", "#FF4500"]
THREE = ["#8B0000", "#FF4500", "#FFD700"]
# A pie's legend colours fill its slices: one series-palette colour per
# default slice (a slice past the list is drawn in the fallback grey).
FOUR = ["#8B0000", "#FF4500", "#FFD700", "#ADFF2F"]
# Legend: (visible, colors, x, y).
LEGEND = {
    "bubble": (False, ["#8B0000"], 0.13, 0.05), "scatter": (False, ["#8B0000"], 0.13, 0.05),
    "pie": (False, FOUR, 0.13, 0.05), "donut": (False, FOUR, 0.13, 0.05),
    "waterfall": (False, ["#8B0000"], 0.13, 0.05),
    "barMekko": (False, TWO, 0.13, 0.05),
    "line": (True, TWO, -0.1756976311759056, 0.8703614457831325),
    "stackedArea": (True, TWO, -0.1756976311759056, 0.8703614457831325),
    "clusteredBar": (True, TWO, -0.17308205075088143, 0.8637974683544304),
    "stackedBar": (True, TWO, -0.17308205075088143, 0.8637974683544304),
    "stackedArea100": (True, TWO, -0.19171272438785214, 0.8651629072681704),
    "stackedBar100": (True, TWO, -0.21487906045354813, 0.8651629072681704),
    "mekko": (True, THREE, -0.24939098611253824, 0.8265664160401003),
    "combo": (True, THREE, -0.2312388761721399, 0.8248101265822785),
}

LEFT_TICK_INTERVAL = {
    "line": 5, "combo": 5, "clusteredBar": 5, "scatter": 5, "bubble": 5,
    "stackedBar": 8, "stackedArea": 8, "barMekko": 8,
    "stackedBar100": 20, "stackedArea100": 20, "mekko": 20,
    "waterfall": 25, "pie": None, "donut": None,
}

# bar bag: (seriesStrokes, seriesStrokeWidths, seriesStrokeDashArrays, maxWidth or None).
BAR_STROKES = {
    "clusteredBar": (["#ffffff"] * 2, [1, 1], ["", ""], 223.91158955891925),
    "stackedBar": (["#ffffff"] * 2, [1, 1], ["", ""], 223.91158955891925),
    "stackedBar100": (["#ffffff"] * 2, [1, 1], ["", ""], 216.20807800292968),
    "mekko": (["#ffffff"] * 3, [1, 1, 1], ["", "", ""], None),
    "barMekko": ([None, "#ffffff"], [None, 1], [None, ""], None),
    "combo": ([None, "#ffffff", "#ffffff"], [None, 1, 1], [None, "", ""], None),
    "waterfall": ([], [], [], 251.1071319580078),
}

# A fixed id per document, stable across runs of this script.
ID_NAMESPACE = uuid.UUID("6f1c3d2e-8a4b-5c7d-9e0f-1a2b3c4d5e6f")


def default_document(name):
    doc = base_document()
    resolved = RESOLVED.get(name, name)
    doc["chartType"] = resolved
    doc["seriesData"] = copy.deepcopy(SERIES_DATA[name])
    doc["id"] = str(uuid.uuid5(ID_NAMESPACE, "default-" + name))

    left, width = TITLE_BOX[name]
    for key in ("title", "subtitle"):
        doc[key]["leftXPercentage"] = left
        doc[key]["width"] = width

    visible, colors, x, y = LEGEND[name]
    legend = doc["legend"]
    legend.update({"visible": visible, "colors": list(colors), "x": x, "y": y})
    if resolved == "scatter":
        legend["items"] = [{"color": "#8B0000", "label": "Metric Y"}]

    axes = doc["axes"]
    if resolved == "pie":
        for side in ("left", "bottom"):
            axes[side]["visible"] = False
            axes[side]["enabled"] = False
    if name == "barMekko":
        axes["left"]["visible"] = False
    if name == "combo":
        axes["right"]["visible"] = True
        axes["right"]["enabled"] = True
        axes["right"]["boundSeries"] = [0]
        axes["right"]["labels"]["customTickInterval"] = 5
    axes["left"]["labels"]["customTickInterval"] = LEFT_TICK_INTERVAL[name]
    if resolved == "scatter":
        axes["bottom"]["labels"]["customTickInterval"] = 5
    if name == "mekko":
        axes["bottom"]["labels"]["preferredTickInterval"] = 20
        axes["bottom"]["labels"]["numberFormat"]["customFormat"]["postfix"] = "%"
    if name in ("stackedBar100", "mekko"):
        axes["left"]["labels"]["numberFormat"]["customFormat"]["postfix"] = "%"

    if resolved == "pie":
        doc["seriesLabels"]["visible"] = True
    if name == "donut":
        doc["pie"]["innerRadiusRatio"] = 0.5

    if name in BAR_STROKES:
        strokes, widths, dashes, max_width = BAR_STROKES[name]
        bar = doc["bar"]
        bar.update({"seriesStrokes": strokes, "seriesStrokeWidths": widths, "seriesStrokeDashArrays": dashes})
        if max_width is not None:
            bar["maxWidth"] = max_width

    if name == "combo":
        doc["combo"] = {"seriesTypes": {"0": "line", "1": "bar", "2": "bar"},
                        "baseChartType": "clusteredBar", "barLayout": "clustered"}
    if resolved == "scatter":
        doc["scatter"].update({"seriesStrokes": [None], "seriesStrokeWidths": [0], "seriesStrokeDashArrays": [""]})
    if name == "waterfall":
        doc["waterfall"].update({"seriesStrokes": ["#ffffff"], "seriesStrokeWidths": [0.5]})
    return doc


# ---------------------------------------------------------------------------
# [SECTION] Reference fixture
# ---------------------------------------------------------------------------

FIXTURE_CHART_ID = "defaults-stackedBar-v"

FONTS = [
    {"font": "16px Arial", "font-family": "Arial", "font-size": "16px", "font-size-pt": 12,
     "font-weight": "400", "font-style": "normal", "font-stretch": "normal", "letter-spacing": "normal"},
    {"font": "13.333px Arial", "font-family": "Arial", "font-size": "13.333px", "font-size-pt": 10,
     "font-weight": "400", "font-style": "normal", "font-stretch": "normal", "letter-spacing": "normal"},
]
FONT_16, FONT_13 = 0, 1

# The recorded single-line texts (text, font, width, height) and canvas-text
# widths (text, font, width) of the reference layout.
LINE_TEXTS = [
    ("0", FONT_16, 8.893, 18), ("25", FONT_13, 14.827, 15), ("30", FONT_13, 14.827, 15),
    ("40", FONT_13, 14.827, 15), ("40", FONT_16, 17.786, 18),
    ("Q1", FONT_16, 21.33, 18), ("Q2", FONT_16, 21.33, 18), ("Q3", FONT_16, 21.33, 18),
]
CANVAS_TEXTS = [("3", FONT_13, 7.413), ("4", FONT_13, 7.413), ("4", FONT_16, 8.893)]
BBOX_TEXTS = [("Q1", FONT_16, 21.344, 18)]


def oracle():
    measurements = []

    def add(entry):
        entry["seq"] = len(measurements)
        measurements.append(entry)

    for text, font, width, height in LINE_TEXTS:
        add({"api": "pretext.layoutWithLines", "phase": "layout", "kind": "text", "font": font, "text": text,
             "maxWidth": "Infinity", "lineHeight": height, "units": "px", "measuredBy": "reference",
             "fit": True, "result": {"height": height, "lines": [{"text": text, "width": width}]}})
    for text, font, width in CANVAS_TEXTS:
        add({"api": "measureText", "phase": "layout", "kind": "text", "font": font, "text": text,
             "units": "px", "measuredBy": "reference", "result": {"width": width}})
    for text, font, width, height in BBOX_TEXTS:
        add({"api": "getBBox", "phase": "render", "kind": "text", "font": font, "text": text,
             "units": "px", "measuredBy": "reference", "result": {"width": width, "height": height}})
    return {
        "format": "korvagraph-layout-oracle",
        "version": 2,
        "engine": {"name": "kg-pptx-engine"},
        "input": {"chartId": FIXTURE_CHART_ID},
        "history": [],
        "cycles": [],
        "renders": [],
        "fonts": FONTS,
        "measurements": measurements,
        "final": {"layout": {
            "canvas": {"width": 800, "height": 450},
            "plotArea": {}, "margins": {}, "axisMapping": {}, "regions": {}, "overlaps": [],
            "freeSpace": {}, "hints": {},
        }},
    }


def fixture(stacked_bar):
    return {
        "about": "The add-in's default chart with the recorded text measurements of its reference layout; "
                 "generated by scripts/gen-default-documents.py, not edited by hand.",
        "chartId": FIXTURE_CHART_ID,
        "document": stacked_bar,
        "oracle": oracle(),
    }


# ---------------------------------------------------------------------------
# [SECTION] Schema defaults and output
# ---------------------------------------------------------------------------

MISSING = object()


def add_schema_defaults(node, docs):
    """Records `default` on every named leaf key (a scalar, a list or an empty
    object) whose value is the same in all documents."""
    for key, child in node.get("properties", {}).items():
        values = [d.get(key, MISSING) if isinstance(d, dict) else MISSING for d in docs]
        leaf = not (isinstance(values[0], dict) and values[0])
        if leaf and all(v is not MISSING for v in values) and all(v == values[0] for v in values) \
                and all(type(v) is type(values[0]) for v in values):
            child["default"] = copy.deepcopy(values[0])
        present = [v for v in values if isinstance(v, dict)]
        if present and isinstance(child, dict):
            add_schema_defaults(child, present)
    return node


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(value, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    docs = {name: default_document(name) for name in TYPE_NAMES}
    for name, doc in docs.items():
        write_json(os.path.join(DATA, "defaults", name + ".json"), doc)
    write_json(os.path.join(DATA, "default-fixture.json"), fixture(docs["stackedBar"]))

    schema = chart_schema()
    without_ids = []
    for doc in docs.values():
        d = copy.deepcopy(doc)
        del d["id"]
        without_ids.append(d)
    add_schema_defaults(schema, without_ids)
    write_json(os.path.join(DATA, "chart-schema.json"), schema)


if __name__ == "__main__":
    main()
