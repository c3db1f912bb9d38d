#!/usr/bin/python3
"""Packages of the read faults around sheets, kept as fuzz inputs of
fuzz/tests/data/xlsx_package/:

- seed-sheet-names-renamed.xlsx: sheets whose names the model cannot hold
  ("Q1/Q2", a name of 40 characters) beside a sheet named as the first is
  renamed ("Q1Q2"), with formulas, a defined name, a conditional format and
  a validation that name them;
- pivot-source-sheet-missing.xlsx: a pivot table whose cache reads a sheet
  the workbook does not have;
- seed-macro-function-cached.xlsx: formulas calling a workbook's own macro
  function, with the values the file stored.

    /usr/bin/python3 scripts/gen-sheet-name-fault-seeds.py
"""
import importlib.util
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'fuzz', 'tests', 'data', 'xlsx_package')
# The package helpers of the foreign-file seeds: zip entries, content types
# and relationship parts written the same way.
_spec = importlib.util.spec_from_file_location('foreign_seeds', os.path.join(ROOT, 'scripts', 'gen-foreign-file-seeds.py'))
_foreign = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_foreign)
W, R = _foreign.W, _foreign.R
zipped, content_types, relationships = _foreign.zipped, _foreign.content_types, _foreign.relationships


def package(sheet_names, sheet_parts, defined_names='', extra_parts=(), extra_types=(), workbook_extra='',
            workbook_rels_extra=()):
    """A workbook of the named sheets, sheet i held by sheet_parts[i] (xml)."""
    n = len(sheet_parts)
    types = content_types(('/xl/workbook.xml', 'sheet.main'),
                          *[(f'/xl/worksheets/sheet{i + 1}.xml', 'worksheet') for i in range(n)], *extra_types)
    sheets = ''.join(f'<sheet name="{name}" sheetId="{i + 1}" r:id="rId{min(i, n - 1) + 1}"/>'
                     for i, name in enumerate(sheet_names))
    workbook = (f'<workbook {W} xmlns:r="{R}"><sheets>{sheets}</sheets>'
                + (f'<definedNames>{defined_names}</definedNames>' if defined_names else '')
                + workbook_extra + '</workbook>')
    workbook_rels = relationships(*[(f'rId{i + 1}', 'worksheet', f'worksheets/sheet{i + 1}.xml') for i in range(n)],
                                  *workbook_rels_extra)
    parts = [('[Content_Types].xml', types), ('_rels/.rels', relationships(('rId1', 'officeDocument', 'xl/workbook.xml'))),
             ('xl/workbook.xml', workbook), ('xl/_rels/workbook.xml.rels', workbook_rels)]
    parts += [(f'xl/worksheets/sheet{i + 1}.xml', f'<worksheet {W}>{xml}</worksheet>') for i, xml in enumerate(sheet_parts)]
    return zipped(parts + list(extra_parts))


def renamed_sheets():
    long_name = 'L' * 40
    numbers = '<sheetData><row r="1"><c r="A1"><v>3</v></c></row><row r="2"><c r="A2"><v>4</v></c></row></sheetData>'
    data = ('<sheetData><row r="1"><c r="A1"><f>\'Q1/Q2\'!A1*2</f><v>6</v></c>'
            f'<c r="B1"><f>SUM({long_name}!A1:A2)</f><v>7</v></c><c r="C1"><f>Q1Q2!A2</f><v>4</v></c></row></sheetData>'
            '<conditionalFormatting sqref="A1"><cfRule type="expression" priority="1">'
            '<formula>\'Q1/Q2\'!$A$1&gt;2</formula></cfRule></conditionalFormatting>'
            '<dataValidations count="1"><dataValidation type="list" sqref="D1"><formula1>\'Q1/Q2\'!$A$1:$A$2</formula1>'
            '</dataValidation></dataValidations>')
    names = ('<definedName name="Totals">\'Q1/Q2\'!$A$1:$A$2</definedName>'
             '<definedName name="Local" localSheetId="2">\'Q1/Q2\'!$A$2</definedName>')
    return package(['Q1/Q2', long_name, 'Data', 'Q1Q2'], [numbers, numbers, data, numbers], names)


def pivot_source_missing():
    cache = ('<pivotCacheDefinition ' + W + f' xmlns:r="{R}"><cacheSource type="worksheet">'
             '<worksheetSource ref="A1:B3" sheet="Gone"/></cacheSource><cacheFields count="2">'
             '<cacheField name="Region"><sharedItems><s v="East"/><s v="West"/></sharedItems></cacheField>'
             '<cacheField name="Sales"><sharedItems containsNumber="1"/></cacheField></cacheFields>'
             '</pivotCacheDefinition>')
    table = ('<pivotTableDefinition ' + W + ' name="Missing" cacheId="1" dataCaption="Values">'
             '<location ref="D1:E4" firstHeaderRow="1" firstDataRow="1" firstDataCol="1"/>'
             '<pivotFields count="2"><pivotField axis="axisRow"><items count="2"><item x="0"/><item x="1"/></items>'
             '</pivotField><pivotField dataField="1"/></pivotFields><rowFields count="1"><field x="0"/></rowFields>'
             '<dataFields count="1"><dataField name="Sum of Sales" fld="1"/></dataFields></pivotTableDefinition>')
    sheet = ('<sheetData><row r="1"><c r="D1" t="inlineStr"><is><t>Region</t></is></c></row>'
             '<row r="2"><c r="D2" t="inlineStr"><is><t>East</t></is></c><c r="E2"><v>5</v></c></row></sheetData>')
    extra = [('xl/pivotCache/pivotCacheDefinition1.xml', cache), ('xl/pivotTables/pivotTable1.xml', table),
             ('xl/worksheets/_rels/sheet1.xml.rels', relationships(('rId1', 'pivotTable', '../pivotTables/pivotTable1.xml'))),
             ('xl/pivotTables/_rels/pivotTable1.xml.rels',
              relationships(('rId1', 'pivotCacheDefinition', '../pivotCache/pivotCacheDefinition1.xml')))]
    types = [('/xl/pivotCache/pivotCacheDefinition1.xml', 'pivotCacheDefinition'),
             ('/xl/pivotTables/pivotTable1.xml', 'pivotTable')]
    return package(['Report'], [sheet], extra_parts=extra, extra_types=types,
                   workbook_extra='<pivotCaches><pivotCache cacheId="1" r:id="rId9"/></pivotCaches>',
                   workbook_rels_extra=[('rId9', 'pivotCacheDefinition', 'pivotCache/pivotCacheDefinition1.xml')])


def macro_function_cached():
    sheet = ('<sheetData><row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>MyMacro(A1)</f><v>42</v></c>'
             '<c r="C1"><f>B1*2</f><v>84</v></c><c r="D1" t="str"><f>IFERROR(MyMacro(A1),"none")</f><v>cached</v></c>'
             '</row></sheetData>')
    return package(['Sheet1'], [sheet])


def main():
    for name, data in [('seed-sheet-names-renamed.xlsx', renamed_sheets()),
                       ('pivot-source-sheet-missing.xlsx', pivot_source_missing()),
                       ('seed-macro-function-cached.xlsx', macro_function_cached())]:
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
