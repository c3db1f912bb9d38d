#!/usr/bin/python3
"""A small spreadsheet package shaped as Excel writes pivot tables whose
fields carry settings of their own, written once to
components/engine/tests/data/xlsx/pivot_field_settings.xlsx:

- sheet "Data": Date, Region, Product, Channel, Units over twelve rows of
  2023 and 2024;
- sheet "Report", pivot table "Sales" at A3 (over B1:E13): Product as a
  page field with two of its three items selected (B hidden), Region on
  rows under the name "Sales region" in a manual order (West, North, East,
  South) with two subtotal functions (Sum and Count), Channel under it
  with no subtotals, Sum of Units;
- sheet "Report", pivot table "Months" at H3 (over A1:E13, a cache of its
  own): Date grouped by years and by months, both on rows (the years a
  field of their own in the cache), Sum of Units.

kg-sheet must write every one of these settings back, and each row field
once (the test XlsxPivotSettings reads the saved package; the CTest
kg-sheet_cli_xlsx_calc_pivot_settings has Calc lay both books out and
compares them).

    python3 scripts/gen-xlsx-pivot-settings-fixture.py
"""
import datetime
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "pivot_field_settings.xlsx")
spec = importlib.util.spec_from_file_location("xlsx_fixture", os.path.join(HERE, "xlsx_fixture.py"))
fixture = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fixture)
NS = 'xmlns="%s" xmlns:r="%s"' % (fixture.MAIN, fixture.REL)

# Date, Region, Product, Channel, Units
ROWS = [
    ((2023, 1, 15), "North", "A", "Online", 5),
    ((2023, 2, 3), "South", "B", "Store", 7),
    ((2023, 2, 20), "East", "C", "Online", 2),
    ((2023, 3, 9), "West", "A", "Store", 4),
    ((2023, 7, 1), "North", "C", "Store", 6),
    ((2023, 11, 30), "West", "B", "Online", 3),
    ((2024, 1, 4), "East", "A", "Store", 8),
    ((2024, 2, 14), "South", "C", "Online", 1),
    ((2024, 3, 21), "North", "B", "Online", 9),
    ((2024, 5, 5), "West", "C", "Store", 2),
    ((2024, 8, 18), "South", "A", "Store", 5),
    ((2024, 12, 24), "East", "B", "Online", 4),
]
EPOCH = datetime.date(1899, 12, 30)


def serial(d):
    return (datetime.date(*d) - EPOCH).days


def iso(d):
    return "%04d-%02d-%02dT00:00:00" % d


def inline(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def data_sheet():
    rows = ['<row r="1">%s</row>' % "".join(inline("%s1" % c, h) for c, h in zip("ABCDE", (
        "Date", "Region", "Product", "Channel", "Units")))]
    for i, (d, region, product, channel, units) in enumerate(ROWS, start=2):
        rows.append('<row r="%d"><c r="A%d" s="1"><v>%d</v></c>%s%s%s<c r="E%d"><v>%d</v></c></row>' % (
            i, i, serial(d), inline("B%d" % i, region), inline("C%d" % i, product), inline("D%d" % i, channel),
            i, units))
    return fixture.DECL + '<worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, "".join(rows))


def items_in_order(column):
    seen = []
    for row in ROWS:
        if row[column] not in seen:
            seen.append(row[column])
    return seen


DATES = items_in_order(0)
REGIONS = items_in_order(1)    # North, South, East, West
PRODUCTS = items_in_order(2)   # A, B, C
CHANNELS = items_in_order(3)   # Online, Store
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
START, END = (2023, 1, 15), (2024, 12, 25)


def shared(values):
    return '<sharedItems count="%d">%s</sharedItems>' % (len(values), "".join('<s v="%s"/>' % v for v in values))


UNITS = ('<cacheField name="Units" numFmtId="0"><sharedItems containsSemiMixedTypes="0" containsString="0" '
         'containsNumber="1" containsInteger="1" minValue="1" maxValue="9"/></cacheField>')


def cache_definition(source, fields, count):
    return (fixture.DECL + '<pivotCacheDefinition %s r:id="rId1" refreshOnLoad="1" recordCount="%d">'
            '<cacheSource type="worksheet"><worksheetSource ref="%s" sheet="Data"/></cacheSource>'
            '<cacheFields count="%d">%s</cacheFields></pivotCacheDefinition>' % (NS, len(ROWS), source, count, fields))


# The sales cache: Region, Product, Channel, Units (B1:E13).
def sales_cache():
    return cache_definition("B1:E13", '<cacheField name="Region" numFmtId="0">%s</cacheField>' % shared(REGIONS) +
                            '<cacheField name="Product" numFmtId="0">%s</cacheField>' % shared(PRODUCTS) +
                            '<cacheField name="Channel" numFmtId="0">%s</cacheField>' % shared(CHANNELS) + UNITS, 4)


# The dates cache: Date (grouped by months), Region, Product, Channel,
# Units, and Years, the date's second grouping (A1:E13).
def dates_cache():
    date_items = "".join('<d v="%s"/>' % iso(d) for d in DATES)
    months = '<groupItems count="14"><s v="&lt;1/15/2023"/>%s<s v="&gt;12/25/2024"/></groupItems>' % "".join(
        '<s v="%s"/>' % m for m in MONTHS)
    years = '<groupItems count="4"><s v="&lt;1/15/2023"/><s v="2023"/><s v="2024"/><s v="&gt;12/25/2024"/></groupItems>'
    fields = (
        '<cacheField name="Date" numFmtId="14"><sharedItems containsSemiMixedTypes="0" containsNonDate="0" '
        'containsDate="1" containsString="0" minDate="%s" maxDate="%s" count="%d">%s</sharedItems>'
        '<fieldGroup par="5" base="0"><rangePr groupBy="months" startDate="%s" endDate="%s"/>%s</fieldGroup>'
        '</cacheField>' % (iso(START), iso((2024, 12, 24)), len(DATES), date_items, iso(START), iso(END), months) +
        '<cacheField name="Region" numFmtId="0">%s</cacheField>' % shared(REGIONS) +
        '<cacheField name="Product" numFmtId="0">%s</cacheField>' % shared(PRODUCTS) +
        '<cacheField name="Channel" numFmtId="0">%s</cacheField>' % shared(CHANNELS) + UNITS +
        '<cacheField name="Years" numFmtId="0" databaseField="0"><fieldGroup base="0"><rangePr groupBy="years" '
        'startDate="%s" endDate="%s"/>%s</fieldGroup></cacheField>' % (iso(START), iso(END), years))
    return cache_definition("A1:E13", fields, 6)


def cache_records(with_dates):
    out = ""
    for d, region, product, channel, units in ROWS:
        out += '<r>%s<x v="%d"/><x v="%d"/><x v="%d"/><n v="%d"/></r>' % (
            '<x v="%d"/>' % DATES.index(d) if with_dates else "", REGIONS.index(region), PRODUCTS.index(product),
            CHANNELS.index(channel), units)
    return fixture.DECL + '<pivotCacheRecords %s count="%d">%s</pivotCacheRecords>' % (NS, len(ROWS), out)


HEAD = ('<pivotTableDefinition %s name="%s" cacheId="%d" applyNumberFormats="0" applyBorderFormats="0" '
        'applyFontFormats="0" applyPatternFormats="0" applyAlignmentFormats="0" applyWidthHeightFormats="1" '
        'dataCaption="Values" updatedVersion="6" minRefreshableVersion="3" useAutoFormatting="1" itemPrintTitles="1" '
        'createdVersion="6" indent="0" outline="1" outlineData="1" multipleFieldFilters="0">')
TAIL = ('<pivotTableStyleInfo name="PivotStyleLight16" showRowHeaders="1" showColHeaders="1" showRowStripes="0" '
        'showColStripes="0" showLastColumn="1"/></pivotTableDefinition>')


def plain_items(values, extra='<item t="default"/>'):
    return '<items count="%d">%s%s</items>' % (
        len(values) + (1 if extra else 0), "".join('<item x="%d"/>' % i for i in range(len(values))), extra)


def sales_pivot():
    manual = ["West", "North", "East", "South"]
    region_items = "".join('<item x="%d"/>' % REGIONS.index(r) for r in manual) + '<item t="sum"/><item t="countA"/>'
    product_items = "".join('<item x="%d"%s/>' % (i, ' h="1"' if p == "B" else "") for i, p in enumerate(PRODUCTS))
    fields = (
        '<pivotField axis="axisRow" name="Sales region" showAll="0" defaultSubtotal="0" sumSubtotal="1" '
        'countASubtotal="1"><items count="6">%s</items></pivotField>' % region_items +
        '<pivotField axis="axisPage" multipleItemSelectionAllowed="1" showAll="0"><items count="4">%s'
        '<item t="default"/></items></pivotField>' % product_items +
        '<pivotField axis="axisRow" showAll="0" defaultSubtotal="0">%s</pivotField>' % plain_items(CHANNELS, "") +
        '<pivotField dataField="1" showAll="0"/>')
    return (fixture.DECL + HEAD % (NS, "Sales", 1) + '<location ref="A3:B20" firstHeaderRow="1" firstDataRow="1" '
            'firstDataCol="1" rowPageCount="1" colPageCount="1"/><pivotFields count="4">%s</pivotFields>'
            '<rowFields count="2"><field x="0"/><field x="2"/></rowFields><pageFields count="1">'
            '<pageField fld="1" hier="-1"/></pageFields><dataFields count="1"><dataField name="Sum of Units" '
            'fld="3" baseField="0" baseItem="0"/></dataFields>' % fields + TAIL)


def months_pivot():
    month_items = '<items count="15">%s<item t="default"/></items>' % "".join('<item x="%d"/>' % i for i in range(14))
    year_items = '<items count="5">%s<item t="default"/></items>' % "".join('<item x="%d"/>' % i for i in range(4))
    fields = (
        '<pivotField axis="axisRow" numFmtId="14" showAll="0">%s</pivotField>' % month_items +
        '<pivotField showAll="0"/><pivotField showAll="0"/><pivotField showAll="0"/>'
        '<pivotField dataField="1" showAll="0"/>'
        '<pivotField axis="axisRow" showAll="0">%s</pivotField>' % year_items)
    return (fixture.DECL + HEAD % (NS, "Months", 2) + '<location ref="H3:I10" firstHeaderRow="1" firstDataRow="1" '
            'firstDataCol="1"/><pivotFields count="6">%s</pivotFields><rowFields count="2"><field x="5"/>'
            '<field x="0"/></rowFields><dataFields count="1"><dataField name="Sum of Units" fld="4" baseField="0" '
            'baseItem="0"/></dataFields>' % fields + TAIL)


def main():
    ct = fixture.CT + "spreadsheetml."
    types = (fixture.DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%ssheet.main+xml"/>'
             '<Override PartName="/xl/styles.xml" ContentType="%sstyles+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sworksheet+xml"/>'
             '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="%sworksheet+xml"/>'
             '<Override PartName="/xl/pivotCache/pivotCacheDefinition1.xml" ContentType="%spivotCacheDefinition+xml"/>'
             '<Override PartName="/xl/pivotCache/pivotCacheRecords1.xml" ContentType="%spivotCacheRecords+xml"/>'
             '<Override PartName="/xl/pivotCache/pivotCacheDefinition2.xml" ContentType="%spivotCacheDefinition+xml"/>'
             '<Override PartName="/xl/pivotCache/pivotCacheRecords2.xml" ContentType="%spivotCacheRecords+xml"/>'
             '<Override PartName="/xl/pivotTables/pivotTable1.xml" ContentType="%spivotTable+xml"/>'
             '<Override PartName="/xl/pivotTables/pivotTable2.xml" ContentType="%spivotTable+xml"/>'
             '</Types>' % ((ct,) * 10))
    styles = (fixture.DECL + '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/>'
              '</font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill '
              'patternType="gray125"/></fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1">'
              '<xf/></cellStyleXfs><cellXfs count="2"><xf/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs>'
              '</styleSheet>' % fixture.MAIN)
    workbook = (fixture.DECL + '<workbook %s><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Report" '
                'sheetId="2" r:id="rId2"/></sheets><pivotCaches><pivotCache cacheId="1" r:id="rId3"/><pivotCache cacheId="2" '
                'r:id="rId5"/></pivotCaches></workbook>' % NS)
    report = fixture.DECL + '<worksheet %s><sheetData/></worksheet>' % NS
    fixture.write_package(OUT, [
        ("[Content_Types].xml", types),
        ("_rels/.rels", fixture.rels([("rId1", "officeDocument", "xl/workbook.xml")])),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", fixture.rels([
            ("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "worksheet", "worksheets/sheet2.xml"),
            ("rId3", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml"), ("rId4", "styles", "styles.xml"),
            ("rId5", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition2.xml")])),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", data_sheet()),
        ("xl/worksheets/sheet2.xml", report),
        ("xl/worksheets/_rels/sheet2.xml.rels", fixture.rels([
            ("rId1", "pivotTable", "../pivotTables/pivotTable1.xml"), ("rId2", "pivotTable", "../pivotTables/pivotTable2.xml")])),
        ("xl/pivotCache/pivotCacheDefinition1.xml", sales_cache()),
        ("xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels", fixture.rels([
            ("rId1", "pivotCacheRecords", "pivotCacheRecords1.xml")])),
        ("xl/pivotCache/pivotCacheRecords1.xml", cache_records(False)),
        ("xl/pivotCache/pivotCacheDefinition2.xml", dates_cache()),
        ("xl/pivotCache/_rels/pivotCacheDefinition2.xml.rels", fixture.rels([
            ("rId1", "pivotCacheRecords", "pivotCacheRecords2.xml")])),
        ("xl/pivotCache/pivotCacheRecords2.xml", cache_records(True)),
        ("xl/pivotTables/pivotTable1.xml", sales_pivot()),
        ("xl/pivotTables/_rels/pivotTable1.xml.rels", fixture.rels([
            ("rId1", "pivotCacheDefinition", "../pivotCache/pivotCacheDefinition1.xml")])),
        ("xl/pivotTables/pivotTable2.xml", months_pivot()),
        ("xl/pivotTables/_rels/pivotTable2.xml.rels", fixture.rels([
            ("rId1", "pivotCacheDefinition", "../pivotCache/pivotCacheDefinition2.xml")])),
    ])


if __name__ == "__main__":
    main()
