#!/usr/bin/env bash
# Cell texts formatted in parts in the real program (SDL's dummy video
# driver, driven through the control channel), on a book of our own: each
# run in its own weight, slant, colour, size, face, underline and
# strike-through on one baseline, the cell's alignment applied to the whole
# line, wrapped texts with their runs over several lines, a run that sets
# nothing in its cell's font, and plain texts beside
# them as before (the window drew every such text plain in its cell's
# format); superscript and subscript runs raised and lowered at a smaller
# size, a 24-point run's row fitted to it, and turned and stacked texts in
# their runs; a justified text wrapped as a wrapped one is, wrapped turned
# texts in all their lines; the same sheet right to left, its texts reading
# in order. Each screenshot is compared with its reviewed picture;
# KG_UPDATE_GOLDEN=1 writes them over the pictures instead (review them
# before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4 golden_rtl=$5
. "$(dirname "$0")/control_session.sh"

/usr/bin/python3 - "$work/runs.xlsx" <<'PY'
import sys, zipfile
ns = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
pkg = 'http://schemas.openxmlformats.org/package/2006'
ct = 'application/vnd.openxmlformats-officedocument.spreadsheetml'
head = '<?xml version="1.0" encoding="UTF-8"?>'
def r(text, props=''):
    return '<r>%s<t xml:space="preserve">%s</t></r>' % ('<rPr>%s</rPr>' % props if props else '', text)
strings = [
    r('Bold', '<b/>') + r(' plain ') + r('italic red', '<i/><color rgb="FFC00000"/>'),
    r('Big', '<sz val="18"/><color rgb="FF0070C0"/>') + r(' small', '<sz val="8"/>') + r(' serif', '<rFont val="Times New Roman"/>'),
    r('centred ') + r('runs', '<b/><u/>'),
    r('struck', '<strike/>') + r(' then ') + r('double', '<u val="double"/>'),
    r('cell bold, ') + r('run not', '<b val="0"/>'),
    'Plain text',
    r('right ', '<i/>') + r('aligned'),
    r('Wrapped ') + r('bold words', '<b/>') + r(' and ') + r('red italic ones', '<i/><color rgb="FFC00000"/>') + r(' over lines'),
    r('centred ') + r('wrapped', '<b/><sz val="14"/>') + r(' runs that need a second line'),
    r('E = mc') + r('2', '<vertAlign val="superscript"/>') + r(', H') + r('2', '<vertAlign val="subscript"/>') + r('O'),
    r('a ') + r('24-point', '<sz val="24"/><color rgb="FF0070C0"/>') + r(' run fits its row'),
    r('Turned', '<b/><color rgb="FFC00000"/>') + r(' runs'),
    r('Tall', '<b/><color rgb="FFC00000"/>') + r('er'),
    'Justified text wraps as a wrapped one',
    r('Turned ') + r('and wrapped', '<b/><color rgb="FFC00000"/>') + r(' over lines'),
    'Turned down and wrapped too',
]
sst = ''.join('<si>%s</si>' % (s if s.startswith('<r>') else '<t>%s</t>' % s) for s in strings)
styles = ('<styleSheet xmlns="%s"><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>'
          '<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>'
          '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
          '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
          '<cellXfs count="12"><xf fontId="0"/><xf fontId="0" applyAlignment="1"><alignment horizontal="center"/></xf>'
          '<xf fontId="1" applyFont="1"/><xf fontId="0" applyAlignment="1"><alignment horizontal="right"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment wrapText="1" vertical="top"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment horizontal="center" wrapText="1"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment textRotation="45"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment textRotation="90"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment textRotation="255"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment horizontal="justify"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment textRotation="45" wrapText="1"/></xf>'
          '<xf fontId="0" applyAlignment="1"><alignment textRotation="135" wrapText="1"/></xf></cellXfs>'
          '</styleSheet>') % ns
cells = [('B2', 0, 0), ('B4', 1, 0), ('B6', 2, 1), ('B8', 3, 0), ('B10', 4, 2), ('B12', 5, 0), ('B14', 6, 3),
         ('D16', 7, 4), ('B16', 8, 5), ('B18', 9, 0), ('B20', 10, 0), ('B22', 11, 6), ('C22', 11, 7), ('D22', 12, 8),
         ('F16', 13, 9), ('F22', 14, 10), ('G22', 15, 11)]
rows = {}
for ref, i, style in cells:
    rows.setdefault(int(ref[1:]), []).append('<c r="%s" t="s" s="%d"><v>%d</v></c>' % (ref, style, i))
rows = ''.join('<row r="%d"%s>%s</row>' % (n, ' ht="48" customHeight="1"' if n == 16 else ' ht="90" customHeight="1"' if n == 22 else '', ''.join(sorted(c)))
               for n, c in sorted(rows.items()))
sheet = ('<worksheet xmlns="%s"><cols><col min="2" max="2" width="30" customWidth="1"/><col min="4" max="4" width="20" customWidth="1"/><col min="6" max="7" width="20" customWidth="1"/></cols>'
         '<sheetData>%s</sheetData></worksheet>') % (ns, rows)
parts = {
    '[Content_Types].xml': '<Types xmlns="%s/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="%s.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%s.worksheet+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="%s.styles+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="%s.sharedStrings+xml"/></Types>' % (pkg, ct, ct, ct, ct),
    '_rels/.rels': '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (pkg, rel),
    'xl/workbook.xml': '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Texts" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel),
    'xl/_rels/workbook.xml.rels': '<Relationships xmlns="%s/relationships"><Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="%s/styles" Target="styles.xml"/></Relationships>' % (pkg, rel, rel, rel),
    'xl/styles.xml': styles,
    'xl/sharedStrings.xml': '<sst xmlns="%s">%s</sst>' % (ns, sst),
    'xl/worksheets/sheet1.xml': sheet,
}
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for name, text in parts.items():
        z.writestr(name, head + text)
PY

start_program "$work/runs.xlsx"
until_reply '{"method":"document.inspect"}' '"Texts"' "the book did not open"
run selection.set '{"range":"H20"}'
shot grid_text_runs "$golden"
# Right to left: the columns mirrored, each text still reading in order,
# its runs one after another as the page prints them.
run view.rightToLeft '{"on":true}'
shot grid_text_runs_right_to_left "$golden_rtl"
echo ok
