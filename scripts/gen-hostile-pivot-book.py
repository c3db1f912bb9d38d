#!/usr/bin/python3
"""A spreadsheet package whose pivot parts point everywhere they should not,
kept as the xlsx_package fuzz input
fuzz/tests/data/xlsx_package/pivot-indexes-out-of-range.xlsx: cache ids
repeated or missing, a pivot table whose cache relationship names itself,
a pivot table part related twice, a missing part, a cache of 17,000 fields
over whole columns, field and item indexes past their lists (and at the
64-bit limit), unknown functions and show-values-as kinds, a report over the
last rows of the sheet, and date groups by days and years over dates from
1900 to 9999, which the writer turns into 366 and 8,100 group labels.

    /usr/bin/python3 scripts/gen-hostile-pivot-book.py OUT.xlsx
"""
import sys
import zipfile

W = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')


def rels(items):
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' + ''.join(
        '<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" '
        'Target="%s"/>' % i for i in items) + '</Relationships>')


CONTENT_TYPES = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                 '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                 '<Default Extension="xml" ContentType="application/xml"/></Types>')

ROWS = ''.join('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>k%d</t></is></c>'
               '<c r="C%d"><v>%s</v></c></row>' % (i, i, [1, 2958465, 60, 45000][i % 4], i, i % 3, i, i * 1.5)
               for i in range(2, 40))
SHEET = ('<worksheet %s><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>When</t></is></c>'
         '<c r="B1" t="inlineStr"><is><t>Key</t></is></c><c r="C1" t="inlineStr"><is><t>when</t></is></c></row>'
         '%s</sheetData></worksheet>' % (W, ROWS))
MANY = ''.join('<cacheField name="f%d"><sharedItems/></cacheField>' % i for i in range(17000))
CACHE_BIG = ('<pivotCacheDefinition %s><cacheSource type="worksheet"><worksheetSource ref="A:C" sheet="S"/>'
             '</cacheSource><cacheFields>%s</cacheFields></pivotCacheDefinition>' % (W, MANY))
CACHE = '''<pivotCacheDefinition %s><cacheSource type="worksheet"><worksheetSource ref="$A$1:$C$40"/></cacheSource><cacheFields>
<cacheField name="When"><sharedItems><d v="1900-01-01T00:00:00"/><d v="bad"/><n v="nan"/><b v="1"/><e v="#N/A"/></sharedItems><fieldGroup par="1" base="0"><rangePr groupBy="days"/><groupItems><s v="&lt;1"/></groupItems></fieldGroup></cacheField>
<cacheField name="Years" databaseField="0"><fieldGroup base="0"><rangePr groupBy="years"/></fieldGroup></cacheField>
<cacheField name="Key"><sharedItems><s v="k0"/></sharedItems></cacheField>
<cacheField name="Odd" databaseField="0"><fieldGroup base="99"><rangePr groupBy="months"/></fieldGroup></cacheField>
<cacheField name="Calc" formula="Key*2" databaseField="0"/>
<cacheField name="" formula=" when "/>
</cacheFields></pivotCacheDefinition>''' % W
TABLE1 = '''<pivotTableDefinition %s name=" " cacheId="1" dataOnRows="1" dataPosition="4000000000"><location ref="$A$1048570:$XFD$1048576"/>
<pivotFields><pivotField><items><item x="0" sd="0" h="1"/><item x="99999"/><item/><item t="default"/></items></pivotField><pivotField/><pivotField><items><item x="0" h="1"/></items></pivotField></pivotFields>
<rowFields><field x="0"/><field x="1"/><field x="-2"/><field x="-2"/><field x="-7"/><field x="3"/><field x="9223372036854775807"/></rowFields>
<colFields><field x="2"/><field x="4"/><field/></colFields>
<pageFields><pageField fld="2" item="0"/><pageField fld="-1"/><pageField fld="5"/><pageField fld="2"/></pageFields>
<dataFields><dataField fld="2" subtotal="median" showDataAs="index" numFmtId="999"/><dataField fld="4" name="x"/><dataField fld="400"/><dataField fld="2"><extLst><ext><dataField pivotShowAs="percentOfParent"/></ext></extLst></dataField></dataFields>
<filters><filter/></filters></pivotTableDefinition>''' % W
TABLE2 = '<pivotTableDefinition %s name="Self"><location ref="A1"/></pivotTableDefinition>' % W
TABLE3 = ('<pivotTableDefinition %s name="Big" cacheId="7"><location ref="B2:C3"/><rowFields><field x="16383"/>'
          '<field x="16384"/></rowFields></pivotTableDefinition>' % W)


def main():
    z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
    z.writestr("[Content_Types].xml", CONTENT_TYPES)
    z.writestr("_rels/.rels", rels([("rId1", "officeDocument", "xl/workbook.xml")]))
    z.writestr("xl/workbook.xml",
               '<workbook %s><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets><pivotCaches>'
               '<pivotCache cacheId="1" r:id="rId2"/><pivotCache cacheId="1" r:id="rId9"/>'
               '<pivotCache cacheId="7" r:id="rId3"/><pivotCache r:id="rId2"/></pivotCaches></workbook>' % W)
    z.writestr("xl/_rels/workbook.xml.rels",
               rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                     ("rId2", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml"),
                     ("rId3", "pivotCacheDefinition", "/xl/pivotCache/big.xml")]))
    z.writestr("xl/worksheets/sheet1.xml", SHEET)
    z.writestr("xl/worksheets/_rels/sheet1.xml.rels",
               rels([("rId1", "pivotTable", "../pivotTables/pivotTable1.xml"),
                     ("rId2", "pivotTable", "../pivotTables/pivotTable2.xml"),
                     ("rId3", "pivotTable", "../pivotTables/pivotTable3.xml"),
                     ("rId4", "pivotTable", "../pivotTables/missing.xml"),
                     ("rId5", "pivotTable", "../pivotTables/pivotTable1.xml")]))
    z.writestr("xl/pivotTables/pivotTable1.xml", TABLE1)
    z.writestr("xl/pivotTables/pivotTable2.xml", TABLE2)
    z.writestr("xl/pivotTables/_rels/pivotTable2.xml.rels",
               rels([("rId1", "pivotCacheDefinition", "pivotTable2.xml")]))
    z.writestr("xl/pivotTables/pivotTable3.xml", TABLE3)
    z.writestr("xl/pivotCache/pivotCacheDefinition1.xml", CACHE)
    z.writestr("xl/pivotCache/big.xml", CACHE_BIG)
    z.close()


if __name__ == "__main__":
    main()
