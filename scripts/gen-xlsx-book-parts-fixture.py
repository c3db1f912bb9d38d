#!/usr/bin/python3
"""A small spreadsheet package written by hand, holding what other programs
put in workbooks beside the cells, into
components/engine/tests/data/xlsx/book_parts.xlsx: a sheet "Plan" and a
sheet "Notes" with

- cells filled solid in the system colours (indexed 65, the window
  background, and 64, the window text);
- a default cell format (cellXfs entry 0) aligned centre and top;
- a table whose "Share" column has a data format (dataDxfId, percent), and
  the styles part's default table and pivot styles;
- tracked changes (revision headers, a revision log, the users' names),
  data connections, XML maps, a data model part (bytes of ours) and a
  sensitivity label part;
- document properties with a category, a manager and a hyperlink base;
- two scenarios on "Plan", a custom view of the workbook with the sheet's
  view settings;
- hyperlinks with texts to display (one into the workbook, one out of it).

A save must keep each of them. The CTest kg-sheet_cli_xlsx_calc_book_parts
has Calc report what it finds in kg-sheet's copy
(scripts/calc_book_parts.py) and compares it with Calc's report of this file
(book_parts.expected.json).

    python3 scripts/gen-xlsx-book-parts-fixture.py
"""
import os

from xlsx_fixture import CT, DECL, MAIN, REL, rels, write_package

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "components", "engine", "tests", "data", "xlsx", "book_parts.xlsx")

MS_REL = "http://schemas.microsoft.com/office"
MODEL_BYTES = b"\x00\x01kg-test-data-model\xff\xfe"
VIEW = "{3A6E1C52-1E9D-4C39-9B71-6D1F2E7C0A11}"


def text_cell(ref, text, style=None):
    s = ' s="%d"' % style if style is not None else ""
    return '<c r="%s"%s t="inlineStr"><is><t>%s</t></is></c>' % (ref, s, text)


def number_cell(ref, value, style=None):
    s = ' s="%d"' % style if style is not None else ""
    return '<c r="%s"%s><v>%s</v></c>' % (ref, s, value)


ROWS = [
    [text_cell("A1", "White", 1), text_cell("B1", "Black", 2), text_cell("D1", "See the notes")],
    [text_cell("A2", "Region"), text_cell("B2", "Sales"), text_cell("C2", "Share"), text_cell("D2", "Our web site")],
    [text_cell("A3", "North"), number_cell("B3", 100), number_cell("C3", 0.625)],
    [text_cell("A4", "South"), number_cell("B4", 60)],
]
PLAN = (DECL + '<worksheet xmlns="%s" xmlns:r="%s"><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
        '<sheetData>%s</sheetData>'
        '<scenarios current="0" show="0" sqref="B3:B4">'
        '<scenario name="Best" locked="1" count="2" user="Kim" comment="A good year">'
        '<inputCells r="B3" val="120"/><inputCells r="B4" val="80"/></scenario>'
        '<scenario name="Worst" count="2" user="Kim"><inputCells r="B3" val="60"/><inputCells r="B4" val="20"/>'
        '</scenario></scenarios>'
        '<customSheetViews><customSheetView guid="%s" scale="80" showGridLines="0">'
        '<selection activeCell="B3" sqref="B3"/><pageMargins left="0.5" right="0.5" top="0.75" bottom="0.75" '
        'header="0.3" footer="0.3"/><pageSetup orientation="landscape"/></customSheetView></customSheetViews>'
        '<hyperlinks><hyperlink ref="D1" location="Notes!A1" display="See the notes"/>'
        '<hyperlink ref="D2" r:id="rId2" display="Our web site"/></hyperlinks>'
        '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
        '<tableParts count="1"><tablePart r:id="rId1"/></tableParts></worksheet>'
        % (MAIN, REL, "".join('<row r="%d">%s</row>' % (i + 1, "".join(cells)) for i, cells in enumerate(ROWS)),
           VIEW))

NOTES = (DECL + '<worksheet xmlns="%s" xmlns:r="%s"><sheetData><row r="1">%s</row></sheetData>'
         '<customSheetViews><customSheetView guid="%s"><selection activeCell="A1" sqref="A1"/></customSheetView>'
         '</customSheetViews></worksheet>' % (MAIN, REL, text_cell("A1", "Notes"), VIEW))

STYLES = (DECL + '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
          '<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
          '</fill><fill><patternFill patternType="solid"><fgColor indexed="65"/><bgColor indexed="64"/></patternFill>'
          '</fill><fill><patternFill patternType="solid"><fgColor indexed="64"/><bgColor indexed="64"/></patternFill>'
          '</fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
          '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" applyAlignment="1">'
          '<alignment horizontal="center" vertical="top"/></xf>'
          '<xf numFmtId="0" fontId="0" fillId="2" borderId="0" applyFill="1"/>'
          '<xf numFmtId="0" fontId="0" fillId="3" borderId="0" applyFill="1"/></cellXfs>'
          '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
          '<dxfs count="1"><dxf><numFmt numFmtId="10" formatCode="0.00%%"/></dxf></dxfs>'
          '<tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleMedium4"/>'
          '</styleSheet>' % MAIN)

TABLE = (DECL + '<table xmlns="%s" id="1" name="Sales" displayName="Sales" ref="A2:C4" totalsRowShown="0">'
         '<autoFilter ref="A2:C4"/><tableColumns count="3"><tableColumn id="1" name="Region"/>'
         '<tableColumn id="2" name="Sales"/><tableColumn id="3" name="Share" dataDxfId="0"/></tableColumns>'
         '<tableStyleInfo name="TableStyleLight9" showFirstColumn="0" showLastColumn="0" showRowStripes="1" '
         'showColumnStripes="0"/></table>' % MAIN)

WORKBOOK = (DECL + '<workbook xmlns="%s" xmlns:r="%s"><bookViews><workbookView/></bookViews><sheets>'
            '<sheet name="Plan" sheetId="1" r:id="rId1"/><sheet name="Notes" sheetId="2" r:id="rId2"/></sheets>'
            '<calcPr calcId="191029"/><customWorkbookViews><customWorkbookView name="Wide" guid="%s" '
            'maximized="1" windowWidth="1200" windowHeight="800" activeSheetId="1"/></customWorkbookViews>'
            '</workbook>' % (MAIN, REL, VIEW))

REVISION_HEADERS = (DECL + '<headers xmlns="%s" xmlns:r="%s" guid="{8C1B0D2E-5F44-4E0B-A9D3-2A77B5E1C001}" '
                    'diskRevisions="1" revisionId="1" version="2"><header guid="{8C1B0D2E-5F44-4E0B-A9D3-2A77B5E1C002}" '
                    'dateTime="2024-03-01T09:30:00" maxSheetId="3" userName="Kim" r:id="rId1"><sheetIdMap count="2">'
                    '<sheetId val="1"/><sheetId val="2"/></sheetIdMap></header></headers>' % (MAIN, REL))
REVISION_LOG = (DECL + '<revisions xmlns="%s" xmlns:r="%s"><rcc rId="1" sId="1"><oc r="B3" t="n"><v>90</v></oc>'
                '<nc r="B3" t="n"><v>100</v></nc></rcc></revisions>' % (MAIN, REL))
USER_NAMES = (DECL + '<users xmlns="%s" xmlns:r="%s" count="1"><userInfo guid="{8C1B0D2E-5F44-4E0B-A9D3-2A77B5E1C003}" '
              'name="Kim" id="1" dateTime="2024-03-01T09:00:00"/></users>' % (MAIN, REL))
CONNECTIONS = (DECL + '<connections xmlns="%s"><connection id="1" name="Regions" type="6" refreshedVersion="6" '
               'background="1" saveData="1"><textPr codePage="65001" sourceFile="regions.csv" comma="1">'
               '<textFields count="1"><textField/></textFields></textPr></connection></connections>' % MAIN)
XML_MAPS = (DECL + '<MapInfo xmlns="%s" SelectionNamespaces=""><Schema ID="Schema1">'
            '<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"><xsd:element name="plan" type="xsd:string"/>'
            '</xsd:schema></Schema><Map ID="1" Name="plan_Map" RootElement="plan" SchemaID="Schema1" '
            'ShowImportExportValidationErrors="false" AutoFit="true" Append="false" PreserveSortAFLayout="true" '
            'PreserveFormat="true"/></MapInfo>' % MAIN)
LABEL = (DECL + '<clbl:labelList xmlns:clbl="http://schemas.microsoft.com/office/2020/mipLabelMetadata">'
         '<clbl:label id="{5E3A2D10-0000-4000-8000-00000000C0DE}" enabled="1" method="Standard" '
         'siteId="{5E3A2D10-0000-4000-8000-0000000051E0}" removed="0"/></clbl:labelList>')

CORE = (DECL + '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Plan</dc:title><cp:category>Budgets</cp:category>'
        '</cp:coreProperties>')
APP = (DECL + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
       '<Application>Hand</Application><Manager>Robin Lee</Manager><Company>Korva</Company>'
       '<HyperlinkBase>https://example.org/plans/</HyperlinkBase></Properties>')


def main():
    types = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Default Extension="data" ContentType="%smodel+data"/>' % CT +
             "".join('<Override PartName="/%s" ContentType="%s"/>' % (name, kind) for name, kind in [
                 ("xl/workbook.xml", CT + "spreadsheetml.sheet.main+xml"),
                 ("xl/styles.xml", CT + "spreadsheetml.styles+xml"),
                 ("xl/worksheets/sheet1.xml", CT + "spreadsheetml.worksheet+xml"),
                 ("xl/worksheets/sheet2.xml", CT + "spreadsheetml.worksheet+xml"),
                 ("xl/tables/table1.xml", CT + "spreadsheetml.table+xml"),
                 ("xl/revisions/revisionHeaders.xml", CT + "spreadsheetml.revisionHeaders+xml"),
                 ("xl/revisions/revisionLog1.xml", CT + "spreadsheetml.revisionLog+xml"),
                 ("xl/revisions/userNames.xml", CT + "spreadsheetml.userNames+xml"),
                 ("xl/connections.xml", CT + "spreadsheetml.connections+xml"),
                 ("xl/xmlMaps.xml", "application/xml"),
                 ("docMetadata/LabelInfo.xml", "application/vnd.ms-office.classificationlabels+xml"),
                 ("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
                 ("docProps/app.xml", CT + "extended-properties+xml")]) + '</Types>')
    package_rels = rels([("rId1", "officeDocument", "xl/workbook.xml"), ("rId3", "extended-properties",
                                                                           "docProps/app.xml")])
    package_rels = package_rels.replace(
        "</Relationships>",
        '<Relationship Id="rId2" Type="%s/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
        '<Relationship Id="rId4" Type="%s/2020/02/relationships/classificationlabels" '
        'Target="docMetadata/LabelInfo.xml"/></Relationships>'
        % ("http://schemas.openxmlformats.org/package", MS_REL))
    workbook_rels = rels([("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "worksheet", "worksheets/sheet2.xml"),
                          ("rId3", "styles", "styles.xml"), ("rId4", "revisionHeaders", "revisions/revisionHeaders.xml"),
                          ("rId5", "usernames", "revisions/userNames.xml"), ("rId6", "connections", "connections.xml"),
                          ("rId7", "xmlMaps", "xmlMaps.xml"), ("rId8", "powerPivotData", "model/item.data")])
    sheet_rels = rels([("rId1", "table", "../tables/table1.xml")]).replace(
        "</Relationships>", '<Relationship Id="rId2" Type="%s/hyperlink" Target="https://example.org/" '
        'TargetMode="External"/></Relationships>' % REL)
    parts = [
        ("[Content_Types].xml", types),
        ("_rels/.rels", package_rels),
        ("docProps/core.xml", CORE),
        ("docProps/app.xml", APP),
        ("docMetadata/LabelInfo.xml", LABEL),
        ("xl/workbook.xml", WORKBOOK),
        ("xl/_rels/workbook.xml.rels", workbook_rels),
        ("xl/styles.xml", STYLES),
        ("xl/worksheets/sheet1.xml", PLAN),
        ("xl/worksheets/sheet2.xml", NOTES),
        ("xl/worksheets/_rels/sheet1.xml.rels", sheet_rels),
        ("xl/tables/table1.xml", TABLE),
        ("xl/revisions/revisionHeaders.xml", REVISION_HEADERS),
        ("xl/revisions/_rels/revisionHeaders.xml.rels", rels([("rId1", "revisionLog", "revisionLog1.xml")])),
        ("xl/revisions/revisionLog1.xml", REVISION_LOG),
        ("xl/revisions/userNames.xml", USER_NAMES),
        ("xl/connections.xml", CONNECTIONS),
        ("xl/xmlMaps.xml", XML_MAPS),
        ("xl/model/item.data", MODEL_BYTES),
    ]
    write_package(OUT, parts)


if __name__ == "__main__":
    main()
