#!/usr/bin/python3
"""A small spreadsheet package shaped as Excel writes a pivot table, written
once to components/engine/tests/data/xlsx/pivot_items_listed.xlsx: sheet
"Data" (Region, Sales; regions first met West, East, North, the cache's
order) and sheet "Report" with the pivot table "Regions" (Region on rows,
Sum of Sales) whose field lists its items alphabetically (East, North,
West) without a sortType, the order Excel gives a new field and Calc shows.
The CTest kg-sheet_cli_xlsx_calc_pivot_item_order has Calc lay the table out
from this file and from kg-sheet's copy and compares the two.

    python3 scripts/gen-xlsx-pivot-item-order-fixture.py
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "pivot_items_listed.xlsx")
NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
rows = [("Region", "Sales"), ("West", 10), ("East", 20), ("North", 30), ("West", 5)]
def cell(ref, v):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, v) if isinstance(v, str) else '<c r="%s"><v>%s</v></c>' % (ref, v)
data = ''.join('<row r="%d">%s%s</row>' % (i + 1, cell("A%d" % (i + 1), a), cell("B%d" % (i + 1), b)) for i, (a, b) in enumerate(rows))
# The report as Excel stores it: items alphabetically.
rep = [("Row Labels", "Sum of Sales"), ("East", 20), ("North", 30), ("West", 15), ("Grand Total", 65)]
report = ''.join('<row r="%d">%s%s</row>' % (i + 3, cell("A%d" % (i + 3), a), cell("B%d" % (i + 3), b)) for i, (a, b) in enumerate(rep))
files = {
 "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/pivotCache/pivotCacheDefinition1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml"/><Override PartName="/xl/pivotCache/pivotCacheRecords1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml"/><Override PartName="/xl/pivotTables/pivotTable1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml"/></Types>',
 "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % R,
 "xl/workbook.xml": '<?xml version="1.0"?><workbook %s><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Report" sheetId="2" r:id="rId2"/></sheets><pivotCaches><pivotCache cacheId="1" r:id="rId3"/></pivotCaches></workbook>' % NS,
 "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%sworksheet" Target="worksheets/sheet2.xml"/><Relationship Id="rId3" Type="%spivotCacheDefinition" Target="pivotCache/pivotCacheDefinition1.xml"/></Relationships>' % (R, R, R),
 "xl/worksheets/sheet1.xml": '<?xml version="1.0"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, data),
 "xl/worksheets/sheet2.xml": '<?xml version="1.0"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (NS, report),
 "xl/worksheets/_rels/sheet2.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%spivotTable" Target="../pivotTables/pivotTable1.xml"/></Relationships>' % R,
 "xl/pivotCache/pivotCacheDefinition1.xml": '<?xml version="1.0"?><pivotCacheDefinition %s r:id="rId1" refreshOnLoad="0" recordCount="4"><cacheSource type="worksheet"><worksheetSource ref="A1:B5" sheet="Data"/></cacheSource><cacheFields count="2"><cacheField name="Region" numFmtId="0"><sharedItems count="3"><s v="West"/><s v="East"/><s v="North"/></sharedItems></cacheField><cacheField name="Sales" numFmtId="0"><sharedItems containsSemiMixedTypes="0" containsString="0" containsNumber="1" containsInteger="1" minValue="5" maxValue="30"/></cacheField></cacheFields></pivotCacheDefinition>' % NS,
 "xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%spivotCacheRecords" Target="pivotCacheRecords1.xml"/></Relationships>' % R,
 "xl/pivotCache/pivotCacheRecords1.xml": '<?xml version="1.0"?><pivotCacheRecords %s count="4"><r><x v="0"/><n v="10"/></r><r><x v="1"/><n v="20"/></r><r><x v="2"/><n v="30"/></r><r><x v="0"/><n v="5"/></r></pivotCacheRecords>' % NS,
 "xl/pivotTables/pivotTable1.xml": '<?xml version="1.0"?><pivotTableDefinition %s name="Regions" cacheId="1" applyNumberFormats="0" applyBorderFormats="0" applyFontFormats="0" applyPatternFormats="0" applyAlignmentFormats="0" applyWidthHeightFormats="1" dataCaption="Values" updatedVersion="6" minRefreshableVersion="3" useAutoFormatting="1" itemPrintTitles="1" createdVersion="6" indent="0" outline="1" outlineData="1" multipleFieldFilters="0"><location ref="A3:B7" firstHeaderRow="1" firstDataRow="1" firstDataCol="1"/><pivotFields count="2"><pivotField axis="axisRow" showAll="0"><items count="4"><item x="1"/><item x="2"/><item x="0"/><item t="default"/></items></pivotField><pivotField dataField="1" showAll="0"/></pivotFields><rowFields count="1"><field x="0"/></rowFields><rowItems count="4"><i><x/></i><i><x v="1"/></i><i><x v="2"/></i><i t="grand"><x/></i></rowItems><colItems count="1"><i/></colItems><dataFields count="1"><dataField name="Sum of Sales" fld="1" baseField="0" baseItem="0"/></dataFields><pivotTableStyleInfo name="PivotStyleLight16" showRowHeaders="1" showColHeaders="1" showRowStripes="0" showColStripes="0" showLastColumn="1"/></pivotTableDefinition>' % NS,
}
with zipfile.ZipFile(OUT, "w", zipfile.ZIP_DEFLATED) as z:
    for k, v in files.items(): z.writestr(k, v)
