#!/usr/bin/python3
"""Workbooks as LibreOffice Calc writes them: flat OpenDocument books of our
own, converted by a headless Calc into the packages and OpenDocument files
our readers meet from it.

    /usr/bin/python3 scripts/calc_written_books.py make OUT_DIR

writes OUT_DIR/<book>.fods for each book below, then has soffice convert
them all (one office start a target kind, through scripts/office_run.py)
into OUT_DIR/<book>.xlsx, OUT_DIR/<book>.ods and, per sheet, the values as
Calc shows them, OUT_DIR/<book>-<sheet>.csv (comma, double quotes, UTF-8).

"shown": numbers in many formats (dates, times, a duration past a day,
percent, currency with a red negative section, a fraction, scientific, a
text format, a truth value, a code of conditions and colours), texts of
formatted runs, a merged area, a hidden row and column, set widths and
heights, a frozen pane, notes with their authors, links out and into the
book, an auto-filter, a print range with title rows.
"formulas": formulas over other sheets (names with a quote, a space and
letters beyond ASCII), over named ranges and a named expression, of the
functions Calc writes with a prefix, conditional formats of each kind,
validations of each kind with their messages, a protected sheet, and a
sheet "More" of rules by duplicates, text, rank, average and date, a
two-colour scale, a flat data bar, five quarters, validations of times,
text lengths and a list of cells, a name of its own, a filter with a
criterion and grouped rows.
"looks": more number formats (weekday names, quarter, week of the year,
fractions of seconds, minutes past an hour, a red negative percent, a
coloured text section, a fixed denominator, engineering notation, digits
among texts), a turned and a wrapped cell of fonts, fills and borders, a
tab colour, functions of Calc's own, errors, array formulas, sheets named
"A1", "R&D 2024" and "2024", a hidden sheet, a long text, leading spaces.

shown.ods, shown.xlsx, formulas.ods and looks.ods are the fixtures of
components/engine/tests/data/calc_written/, which io_ods_import_test.cpp
reads (the sizes Calc gives the lines it does not write; the cells Calc's
package wraps; values shown as Calc's text export shows them)."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
      'xmlns:dc="http://purl.org/dc/elements/1.1/" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" '
      'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
      'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
      'xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"')

NUMBER_STYLES = '''
<number:date-style style:name="Nisodate">
 <number:year number:style="long"/><number:text>-</number:text>
 <number:month number:style="long"/><number:text>-</number:text>
 <number:day number:style="long"/></number:date-style>
<number:date-style style:name="Nlongdate">
 <number:day/><number:text> </number:text><number:month number:textual="true" number:style="long"/>
 <number:text> </number:text><number:year number:style="long"/></number:date-style>
<number:date-style style:name="Ndatetime">
 <number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/>
 <number:text>.</number:text><number:year number:style="long"/><number:text> </number:text>
 <number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
<number:time-style style:name="Ntime">
 <number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/>
 <number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:time-style style:name="Nampm">
 <number:hours/><number:text>:</number:text><number:minutes number:style="long"/>
 <number:text> </number:text><number:am-pm/></number:time-style>
<number:time-style style:name="Nduration" number:truncate-on-overflow="false">
 <number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:time-style>
<number:percentage-style style:name="Npercent">
 <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
 <number:text>%</number:text></number:percentage-style>
<number:currency-style style:name="Ncurpos" style:volatile="true">
 <number:currency-symbol number:language="en" number:country="US">$</number:currency-symbol>
 <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
</number:currency-style>
<number:currency-style style:name="Ncurrency">
 <style:text-properties fo:color="#ff0000"/><number:text>-</number:text>
 <number:currency-symbol number:language="en" number:country="US">$</number:currency-symbol>
 <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 <style:map style:condition="value()&gt;=0" style:apply-style-name="Ncurpos"/></number:currency-style>
<number:currency-style style:name="Neuro">
 <number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/>
 <number:text> </number:text>
 <number:currency-symbol number:language="de" number:country="DE">€</number:currency-symbol></number:currency-style>
<number:number-style style:name="Nfraction">
 <number:fraction number:min-integer-digits="0" number:min-numerator-digits="1" number:min-denominator-digits="1"/>
</number:number-style>
<number:number-style style:name="Nmixed">
 <number:fraction number:min-integer-digits="1" number:min-numerator-digits="2" number:min-denominator-digits="2"/>
</number:number-style>
<number:number-style style:name="Nscientific">
 <number:scientific-number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:min-exponent-digits="2"/>
</number:number-style>
<number:number-style style:name="Nthousands">
 <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1" number:grouping="true" number:display-factor="1000"/>
 <number:text> k</number:text></number:number-style>
<number:text-style style:name="Ntext"><number:text-content/></number:text-style>
<number:boolean-style style:name="Nbool"><number:boolean/></number:boolean-style>
<number:number-style style:name="Nbig" style:volatile="true">
 <style:text-properties fo:color="#00ff00"/>
 <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/>
 <number:text> big</number:text></number:number-style>
<number:number-style style:name="Nneg" style:volatile="true">
 <style:text-properties fo:color="#ff0000"/><number:text>(</number:text>
 <number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1"/>
 <number:text>)</number:text></number:number-style>
<number:number-style style:name="Nconditions">
 <number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1"/>
 <style:map style:condition="value()&gt;100" style:apply-style-name="Nbig"/>
 <style:map style:condition="value()&lt;0" style:apply-style-name="Nneg"/></number:number-style>
<number:date-style style:name="Nweekday">
 <number:day-of-week number:style="long"/><number:text>, </number:text><number:day/><number:text>. </number:text>
 <number:month number:textual="true"/><number:text> </number:text><number:year/></number:date-style>
<number:date-style style:name="Nquarter"><number:quarter/><number:text> </number:text><number:year number:style="long"/></number:date-style>
<number:date-style style:name="Nweek"><number:text>W</number:text><number:week-of-year/></number:date-style>
<number:time-style style:name="Nfracsec">
 <number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/>
 <number:text>:</number:text><number:seconds number:style="long" number:decimal-places="2"/></number:time-style>
<number:time-style style:name="Nminutes" number:truncate-on-overflow="false">
 <number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:percentage-style style:name="Npctpos" style:volatile="true">
 <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:percentage-style style:name="Npctneg">
 <style:text-properties fo:color="#ff0000"/><number:text>-</number:text>
 <number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text>
 <style:map style:condition="value()&gt;=0" style:apply-style-name="Npctpos"/></number:percentage-style>
<number:text-style style:name="Ntextcolour"><style:text-properties fo:color="#0000ff"/><number:text>[</number:text><number:text-content/><number:text>]</number:text></number:text-style>
<number:number-style style:name="Nnumtextpos" style:volatile="true"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>
<number:number-style style:name="Nnumtext">
 <number:text>-</number:text><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/>
 <style:map style:condition="value()&gt;=0" style:apply-style-name="Nnumtextpos"/></number:number-style>
<number:number-style style:name="Nfixedden">
 <number:fraction number:min-integer-digits="1" number:min-numerator-digits="1" number:denominator-value="16" number:min-denominator-digits="2"/></number:number-style>
<number:number-style style:name="Nengineering">
 <number:scientific-number number:decimal-places="3" number:min-decimal-places="3" number:min-integer-digits="1" number:min-exponent-digits="1" number:exponent-interval="3"/></number:number-style>
<number:number-style style:name="Nphone">
 <number:text>(</number:text><number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="3"/>
 <number:text>) </number:text></number:number-style>
<number:number-style style:name="Nzip">
 <number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="5"/></number:number-style>
'''

CELL_STYLES = [
    ("isodate", "Nisodate"), ("longdate", "Nlongdate"), ("datetime", "Ndatetime"),
    ("time", "Ntime"), ("ampm", "Nampm"), ("duration", "Nduration"), ("percent", "Npercent"),
    ("currency", "Ncurrency"), ("euro", "Neuro"), ("fraction", "Nfraction"), ("mixed", "Nmixed"),
    ("scientific", "Nscientific"), ("thousands", "Nthousands"), ("text", "Ntext"),
    ("bool", "Nbool"), ("conditions", "Nconditions"), ("zip", "Nzip"), ("weekday", "Nweekday"),
    ("quarter", "Nquarter"), ("week", "Nweek"), ("fracsec", "Nfracsec"), ("minutes", "Nminutes"),
    ("pctneg", "Npctneg"), ("textcolour", "Ntextcolour"), ("numtext", "Nnumtext"), ("fixedden", "Nfixedden"),
    ("engineering", "Nengineering"), ("phone", "Nphone"),
]


def automatic_styles():
    out = [NUMBER_STYLES]
    for name, data in CELL_STYLES:
        out.append('<style:style style:name="ce_%s" style:family="table-cell" '
                   'style:parent-style-name="Default" style:data-style-name="%s"/>' % (name, data))
    out.append('''
<style:style style:name="co_narrow" style:family="table-column"><style:table-column-properties style:column-width="1.5cm"/></style:style>
<style:style style:name="co_wide" style:family="table-column"><style:table-column-properties style:column-width="5cm"/></style:style>
<style:style style:name="co_plain" style:family="table-column"><style:table-column-properties style:column-width="2.258cm"/></style:style>
<style:style style:name="ro_plain" style:family="table-row"><style:table-row-properties style:row-height="0.452cm" style:use-optimal-row-height="true"/></style:style>
<style:style style:name="ro_tall" style:family="table-row"><style:table-row-properties style:row-height="1.2cm" style:use-optimal-row-height="false"/></style:style>
<style:style style:name="ta1" style:family="table" style:master-page-name="Default"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ta_hidden" style:family="table" style:master-page-name="Default"><style:table-properties table:display="false"/></style:style>
<style:style style:name="Tbold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="Tred" style:family="text"><style:text-properties fo:color="#c9211e" fo:font-style="italic"/></style:style>
<style:style style:name="Tbig" style:family="text"><style:text-properties fo:font-size="16pt" style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
<style:style style:name="ce_looks" style:family="table-cell" style:parent-style-name="Default">
 <style:table-cell-properties fo:background-color="#ffff00" fo:border="0.06pt solid #000000" style:rotation-angle="90" style:vertical-align="middle"/>
 <style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold" fo:font-style="italic" fo:color="#0000ff" style:font-name="DejaVu Serif" fo:font-size="14pt"/></style:style>
<style:style style:name="ce_wrapped" style:family="table-cell" style:parent-style-name="Default">
 <style:table-cell-properties fo:wrap-option="wrap" fo:border-bottom="2.5pt double #ff0000"/><style:paragraph-properties fo:text-align="end" fo:margin-left="0.3528cm"/></style:style>
<style:style style:name="ta_tab" style:family="table" style:master-page-name="Default"><style:table-properties table:display="true" table:tab-color="#ff6600"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" fo:margin-right="2cm"/></style:page-layout>
''')
    return ''.join(out)


COMMON_STYLES = '''
<office:styles>
 <style:default-style style:family="table-cell"><style:text-properties style:font-name="Liberation Sans" fo:font-size="10pt"/></style:default-style>
 <style:style style:name="Default" style:family="table-cell"/>
 <style:style style:name="KgHigh" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#ffcccc"/><style:text-properties fo:color="#9c0006"/></style:style>
 <style:style style:name="KgLow" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:background-color="#ccffcc"/><style:text-properties fo:color="#006100"/></style:style>
</office:styles>
'''

MASTER_STYLES = ('<office:master-styles><style:master-page style:name="Default" style:page-layout-name="pm1"/>'
                 '</office:master-styles>')


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def cell(value=None, style=None, kind=None, shown=None, formula=None, extra="", body=None):
    """One table cell: kind is the office value type; value its value
    attribute's text (a date's ISO text, a time's duration)."""
    attrs = []
    if style:
        attrs.append('table:style-name="%s"' % style)
    if formula:
        attrs.append('table:formula="%s"' % esc(formula))
    if kind == "string":
        attrs.append('office:value-type="string"')
    elif kind == "date":
        attrs.append('office:value-type="date" office:date-value="%s"' % value)
    elif kind == "time":
        attrs.append('office:value-type="time" office:time-value="%s"' % value)
    elif kind == "boolean":
        attrs.append('office:value-type="boolean" office:boolean-value="%s"' % value)
    elif kind == "currency":
        attrs.append('office:value-type="currency" office:currency="USD" office:value="%s"' % value)
    elif kind:
        attrs.append('office:value-type="%s" office:value="%s"' % (kind, value))
    if extra:
        attrs.append(extra)
    inner = body if body is not None else ('<text:p>%s</text:p>' % esc(shown) if shown is not None else '')
    return '<table:table-cell %s>%s</table:table-cell>' % (' '.join(attrs), inner)


def text(s, **kw):
    return cell(kind="string", shown=s, **kw)


def num(v, **kw):
    return cell(v, kind="float", shown=str(v), **kw)


def row(cells, style="ro_plain", extra=""):
    return '<table:table-row table:style-name="%s"%s>%s</table:table-row>' % (
        style, (" " + extra) if extra else "", ''.join(cells))


def table(name, columns, rows, style="ta1", extra="", after=""):
    return '<table:table table:name="%s" table:style-name="%s"%s>%s%s%s</table:table>' % (
        esc(name), style, (" " + extra) if extra else "", columns, ''.join(rows), after)


def column(style="co_plain", repeat=1, extra=""):
    rep = ' table:number-columns-repeated="%d"' % repeat if repeat > 1 else ''
    return '<table:table-column table:style-name="%s"%s table:default-cell-style-name="Default"%s/>' % (
        style, rep, (" " + extra) if extra else "")


def settings(active, frozen):
    """The view: the active sheet, and per sheet (name, columns, rows) frozen."""
    entries = []
    for name, cols, rows in frozen:
        items = [("HorizontalSplitMode", "short", 2 if cols else 0),
                 ("VerticalSplitMode", "short", 2 if rows else 0),
                 ("HorizontalSplitPosition", "int", cols), ("VerticalSplitPosition", "int", rows),
                 ("ActiveSplitRange", "short", 2), ("PositionLeft", "int", 0),
                 ("PositionRight", "int", cols), ("PositionTop", "int", 0),
                 ("PositionBottom", "int", rows)]
        entries.append('<config:config-item-map-entry config:name="%s">%s</config:config-item-map-entry>' % (
            esc(name), ''.join('<config:config-item config:name="%s" config:type="%s">%s</config:config-item>'
                               % i for i in items)))
    return ('<office:settings><config:config-item-set config:name="ooo:view-settings">'
            '<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>'
            '<config:config-item config:name="ViewId" config:type="string">view1</config:config-item>'
            '<config:config-item-map-named config:name="Tables">%s</config:config-item-map-named>'
            '<config:config-item config:name="ActiveTable" config:type="string">%s</config:config-item>'
            '</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>'
            '</office:settings>') % (''.join(entries), esc(active))


def document(body, settings_xml=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">%s%s'
            '<office:automatic-styles>%s</office:automatic-styles>%s'
            '<office:body><office:spreadsheet>%s</office:spreadsheet></office:body></office:document>\n') % (
        NS, settings_xml, COMMON_STYLES, automatic_styles(), MASTER_STYLES, body)


def shown_book():
    note = ('<office:annotation><dc:creator>Ann Author</dc:creator><dc:date>2026-01-02T10:00:00</dc:date>'
            '<text:p>Checked <text:span text:style-name="Tbold">twice</text:span></text:p>'
            '<text:p>second line</text:p></office:annotation>')
    shown_note = ('<office:annotation office:display="true"><dc:creator>Bo Ødegård</dc:creator>'
                  '<dc:date>2026-01-03T11:30:00</dc:date><text:p>Shown note</text:p></office:annotation>')
    rich = ('<text:p>Plain <text:span text:style-name="Tbold">bold</text:span> and '
            '<text:span text:style-name="Tred">red italic</text:span> '
            '<text:span text:style-name="Tbig">big</text:span></text:p>')
    rows = [
        row([text("Kind"), text("Value"), text("Note"), text("Hidden col"), text("Wide")]),
        row([text("iso date"), cell("2026-03-15", "ce_isodate", "date", "2026-03-15"), text("a", body=note + "<text:p>a</text:p>")]),
        row([text("long date"), cell("2024-02-29", "ce_longdate", "date", "29 February 2024")]),
        row([text("date time"), cell("2026-03-15T13:45:00", "ce_datetime", "date", "15.03.2026 13:45")]),
        row([text("time"), cell("PT13H45M30S", "ce_time", "time", "13:45:30")]),
        row([text("am pm"), cell("PT18H05M00S", "ce_ampm", "time", "6:05 PM")]),
        row([text("duration"), cell("PT37H30M00S", "ce_duration", "time", "37:30")], style="ro_tall"),
        row([text("percent"), cell("0.1234", "ce_percent", "percentage", "12.34%")]),
        row([text("currency neg"), cell("-1234.5", "ce_currency", "currency", "-$1,234.50")]),
        row([text("currency pos"), cell("98765.432", "ce_currency", "currency", "$98,765.43")]),
        row([text("euro"), cell("1234.5", "ce_euro", "currency", "1,234.50 €")]),
        row([text("fraction"), cell("0.75", "ce_fraction", "float", "3/4")]),
        row([text("mixed"), cell("3.14159", "ce_mixed", "float", "3 16/113")]),
        row([text("scientific"), cell("123456.789", "ce_scientific", "float", "1.23E+05")]),
        row([text("thousands"), cell("1234567", "ce_thousands", "float", "1,234.6 k")]),
        row([text("text fmt"), cell(None, "ce_text", "string", "00123")]),
        row([text("bool"), cell("true", "ce_bool", "boolean", "TRUE")]),
        row([text("cond big"), cell("250.25", "ce_conditions", "float", "250.3 big")]),
        row([text("cond neg"), cell("-42", "ce_conditions", "float", "(42)")]),
        row([text("cond mid"), cell("50", "ce_conditions", "float", "50")]),
        row([text("zip"), cell("501", "ce_zip", "float", "00501")]),
        row([text("rich"), cell(kind="string", body=rich)]),
        row([text("merged"), cell(kind="string", shown="Across two", extra='table:number-columns-spanned="2" table:number-rows-spanned="2"'),
             '<table:covered-table-cell/>']),
        row([text("under merge"), '<table:covered-table-cell table:number-columns-repeated="2"/>']),
        row([text("hidden row"), num(7)], extra='table:visibility="collapse"'),
        row([text("link out"), cell(kind="string", body='<text:p><text:a xlink:type="simple" xlink:href="https://example.com/a?b=1&amp;c=2">Example</text:a></text:p>')]),
        row([text("link in"), cell(kind="string", body='<text:p><text:a xlink:type="simple" xlink:href="#&apos;It&apos;&apos;s odd&apos;.B2">To odd</text:a></text:p>')]),
        row([text("shown note"), text("b", body=shown_note + "<text:p>b</text:p>")]),
        row([text("multi line"), cell(kind="string", body="<text:p>first</text:p><text:p>second</text:p>")]),
        row([text("spaces"), cell(kind="string", body="<text:p>a<text:s text:c=\"3\"/>b<text:tab/>c</text:p>")]),
    ]
    columns = column("co_plain") + column("co_wide") + column("co_plain") + \
        column("co_narrow", extra='table:visibility="collapse"') + column("co_wide")
    header = '<table:table-header-rows>%s</table:table-header-rows>' % rows[0]
    shown = table("Shown", columns, [header] + rows[1:],
                  extra='table:print-ranges="Shown.A1:Shown.C20"')
    # A sheet of a quote in its name the links and formulas go to.
    odd = table("It's odd", column("co_plain", 3), [
        row([text("x"), text("y")]), row([num(1), num(10)]), row([num(2), num(20)]), row([num(3), num(30)])])
    body = shown + odd + (
        '<table:database-ranges><table:database-range table:name="__Anonymous_Sheet_DB__0" '
        'table:target-range-address="Shown.A1:Shown.B21" table:display-filter-buttons="true"/>'
        '</table:database-ranges>')
    return document(body, settings("Shown", [("Shown", 1, 1), ("It's odd", 0, 1)]))


def formulas_book():
    f = lambda formula, value, shown=None, style=None, kind="float": cell(
        value, style, kind, shown if shown is not None else str(value), formula="of:=" + formula)
    data = table("Data Sheet", column("co_plain", 3), [
        row([text("n"), text("w"), text("label")]),
        row([num(4), num(1.5), text("apple")]),
        row([num(8), num(2.5), text("pear")]),
        row([num(15), num(-3), text("fig")]),
        row([num(16), num(4), text("kiwi")]),
        row([num(23), num(0.5), text("plum")]),
        row([num(42), num(7), text("date")]),
    ])
    uni = table("Ünïcode Blatt", column("co_plain", 2), [
        row([text("größe"), num(3)]), row([text("€uro"), num(5)])])
    calc_rows = [
        row([text("sum other"), f("SUM(['Data Sheet'.A2:.A7])", 108)]),
        row([text("unicode"), f("['Ünïcode Blatt'.B1]*['Ünïcode Blatt'.B2]", 15)]),
        row([text("named range"), f("SUM(Numbers)", 108)]),
        row([text("named expr"), f("Twice", 8)]),
        row([text("concat"), f("COM.MICROSOFT.CONCAT(['Data Sheet'.C2];\"-\";['Data Sheet'.C3])", None, "apple-pear", kind="string")]),
        row([text("textjoin"), f("COM.MICROSOFT.TEXTJOIN(\",\";TRUE();['Data Sheet'.C2:.C4])", None, "apple,pear,fig", kind="string")]),
        row([text("ifs"), f("COM.MICROSOFT.IFS(['Data Sheet'.A2]>10;\"big\";TRUE();\"small\")", None, "small", kind="string")]),
        row([text("maxifs"), f("COM.MICROSOFT.MAXIFS(['Data Sheet'.A2:.A7];['Data Sheet'.B2:.B7];\">1\")", 42)]),
        row([text("stdev.s"), f("COM.MICROSOFT.STDEV.S(['Data Sheet'.A2:.A7])", 13.7273693062)]),
        row([text("norm.dist"), f("COM.MICROSOFT.NORM.DIST(1;0;1;TRUE())", 0.841344746068543)]),
        row([text("days"), f("DAYS(DATE(2026;3;1);DATE(2026;1;1))", 59)]),
        row([text("iferror"), f("IFERROR(1/0;\"none\")", None, "none", kind="string")]),
        row([text("sumifs"), f("SUMIFS(['Data Sheet'.A2:.A7];['Data Sheet'.C2:.C7];\"p*\")", 31)]),
        row([text("vlookup"), f("VLOOKUP(\"fig\";['Data Sheet'.C2:.C7];1;0)", None, "fig", kind="string")]),
        row([text("index match"), f("INDEX(['Data Sheet'.A2:.A7];MATCH(\"kiwi\";['Data Sheet'.C2:.C7];0))", 16)]),
        row([text("text fn"), f("TEXT(0.5;\"0.0%\")", None, "50.0%", kind="string")]),
        row([text("error"), f("1/0", None, "#DIV/0!", kind=None)]),
        row([text("quote sheet"), f("['It''s odd'.A1]+1", 2)]),
        row([text("sumproduct"), f("SUMPRODUCT(['Data Sheet'.A2:.A7];['Data Sheet'.B2:.B7])", 418)]),
        row([text("ceiling"), f("COM.MICROSOFT.CEILING.MATH(4.2)", 5)]),
        row([text("isoweek"), f("ISOWEEKNUM(DATE(2026;1;1))", 1)]),
        row([text("forecast"), f("COM.MICROSOFT.FORECAST.LINEAR(5;['Data Sheet'.A2:.A7];['Data Sheet'.B2:.B7])", 25.0)]),
        row([text("xor"), f("XOR(TRUE();FALSE())", "true", "TRUE", kind="boolean")]),
    ]
    # Values the rules and validations watch.
    rules_rows = [row([text("v"), text("list"), text("whole"), text("decimal"), text("date"), text("custom")])]
    for i, v in enumerate([-5, 3, 12, 50, 75, 100]):
        rules_rows.append(row([num(v),
                               text("Red", extra='table:content-validation-name="val_list"'),
                               num(i + 1, extra='table:content-validation-name="val_whole"'),
                               num(0.5 + i, extra='table:content-validation-name="val_decimal"'),
                               cell("2026-0%d-01" % (i + 1), "ce_isodate", "date", "2026-0%d-01" % (i + 1),
                                    extra='table:content-validation-name="val_date"'),
                               num(i, extra='table:content-validation-name="val_custom"')]))
    cond = ('<calcext:conditional-formats>'
            '<calcext:conditional-format calcext:target-range-address="Rules.A2:Rules.A7">'
            '<calcext:condition calcext:apply-style-name="KgHigh" calcext:value="&gt;50" calcext:base-cell-address="Rules.A2"/>'
            '<calcext:condition calcext:apply-style-name="KgLow" calcext:value="between(0,20)" calcext:base-cell-address="Rules.A2"/>'
            '</calcext:conditional-format>'
            '<calcext:conditional-format calcext:target-range-address="Rules.C2:Rules.C7">'
            '<calcext:condition calcext:apply-style-name="KgHigh" calcext:value="formula-is([.C2]&gt;[.A2])" calcext:base-cell-address="Rules.C2"/>'
            '</calcext:conditional-format>'
            '<calcext:conditional-format calcext:target-range-address="Rules.D2:Rules.D7">'
            '<calcext:color-scale>'
            '<calcext:color-scale-entry calcext:value="0" calcext:type="minimum" calcext:color="#f8696b"/>'
            '<calcext:color-scale-entry calcext:value="50" calcext:type="percentile" calcext:color="#ffeb84"/>'
            '<calcext:color-scale-entry calcext:value="0" calcext:type="maximum" calcext:color="#63be7b"/>'
            '</calcext:color-scale></calcext:conditional-format>'
            '<calcext:conditional-format calcext:target-range-address="Rules.A2:Rules.A7">'
            '<calcext:data-bar calcext:max-length="100" calcext:negative-color="#ff0000" calcext:axis-color="#000000" calcext:positive-color="#638ec6">'
            '<calcext:formatting-entry calcext:value="0" calcext:type="auto-minimum"/>'
            '<calcext:formatting-entry calcext:value="0" calcext:type="auto-maximum"/>'
            '</calcext:data-bar></calcext:conditional-format>'
            '<calcext:conditional-format calcext:target-range-address="Rules.F2:Rules.F7">'
            '<calcext:icon-set calcext:icon-set-type="3Arrows">'
            '<calcext:formatting-entry calcext:value="0" calcext:type="percent"/>'
            '<calcext:formatting-entry calcext:value="33" calcext:type="percent"/>'
            '<calcext:formatting-entry calcext:value="67" calcext:type="percent"/>'
            '</calcext:icon-set></calcext:conditional-format>'
            '</calcext:conditional-formats>')
    rules = table("Rules", column("co_plain", 6), rules_rows, after=cond)
    calc = table("Calc", column("co_wide", 2), calc_rows)
    locked = table("Locked", column("co_plain"), [row([text("locked")]), row([num(1)])],
                   extra='table:protected="true"')

    def message(kind, title, lines):
        return '<table:%s table:title="%s" table:display="true"%s>%s</table:%s>' % (
            kind, title, ' table:message-type="stop"' if kind == "error-message" else "",
            ''.join('<text:p>%s</text:p>' % esc(l) for l in lines), kind)

    def validation(name, condition, help_text=None, error=None, extra=""):
        return ('<table:content-validation table:name="%s" table:condition="%s" table:allow-empty-cell="true" '
                'table:base-cell-address="Rules.A2"%s>%s%s</table:content-validation>') % (
            name, esc(condition), extra,
            message("help-message", help_text[0], help_text[1:]) if help_text else "",
            message("error-message", error[0], error[1:]) if error else "")

    validations = '<table:content-validations>%s</table:content-validations>' % ''.join([
        validation("val_list", 'of:cell-content-is-in-list("Red";"Green";"Blue")', ("Colour", "Pick one"),
                   ("Not a colour", "Red, Green or Blue"), ' table:display-list="unsorted"'),
        validation("val_whole", "of:cell-content-is-whole-number() and cell-content-is-between(1,10)",
                   None, ("Whole", "1 to 10")),
        validation("val_decimal", "of:cell-content-is-decimal-number() and cell-content()>=0.5"),
        validation("val_date", "of:cell-content-is-date() and cell-content-is-between(46023,46387)"),
        validation("val_custom", "of:is-true-formula(MOD([.F2];2)=0)", ("Even", "An even number")),
        validation("val_time", "of:cell-content-is-time() and cell-content()<0.75"),
        validation("val_length", "of:cell-content-text-length-is-between(1,5)", None, ("Short", "1 to 5 letters")),
        validation("val_cells", "of:cell-content-is-in-list([.A2:.A7])", extra=' table:display-list="none"'),
    ])
    names = ('<table:named-expressions>'
             '<table:named-range table:name="Numbers" table:base-cell-address="$\'Data Sheet\'.$A$1" '
             'table:cell-range-address="$\'Data Sheet\'.$A$2:.$A$7"/>'
             '<table:named-expression table:name="Twice" table:base-cell-address="$\'Data Sheet\'.$A$1" '
             'table:expression="of:=[$\'Data Sheet\'.$A$2]*2"/>'
             '</table:named-expressions>')
    odd = table("It's odd", column("co_plain"), [row([num(1)])])
    # Rules of the other kinds, validations of times, lengths and a list
    # of cells, a name of the sheet, a filter with a criterion, grouped rows.
    more_rows = [row([text("word"), text("n"), text("when"), text("time"), text("code")])]
    words = ["apple", "banana", "apple", "cherry", "avocado", "fig"]
    for i, w in enumerate(words):
        more_rows.append(row([text(w), num(i * 10),
                              cell("2026-01-%02d" % (i + 1), "ce_isodate", "date", "2026-01-%02d" % (i + 1)),
                              cell("PT%dH00M00S" % (8 + i), "ce_time", "time", "%02d:00:00" % (8 + i),
                                   extra='table:content-validation-name="val_time"'),
                              text("c%d" % i, extra='table:content-validation-name="val_length"')],
                             extra='table:visibility="filter"' if w == "fig" else ""))
    more_rows.append(row([text("apple", extra='table:content-validation-name="val_cells"')]))
    grouped = '<table:table-row-group>%s</table:table-row-group>' % ''.join(
        row([text("grouped %d" % i)]) for i in range(2))
    more_cond = ('<calcext:conditional-formats>'
                 '<calcext:conditional-format calcext:target-range-address="More.A2:More.A7">'
                 '<calcext:condition calcext:apply-style-name="KgHigh" calcext:value="duplicate" calcext:base-cell-address="More.A2"/>'
                 '<calcext:condition calcext:apply-style-name="KgLow" calcext:value="begins-with(&quot;a&quot;)" calcext:base-cell-address="More.A2"/>'
                 '<calcext:condition calcext:apply-style-name="KgLow" calcext:value="contains-text(&quot;err&quot;)" calcext:base-cell-address="More.A2"/>'
                 '</calcext:conditional-format>'
                 '<calcext:conditional-format calcext:target-range-address="More.B2:More.B7">'
                 '<calcext:condition calcext:apply-style-name="KgHigh" calcext:value="top-elements(2)" calcext:base-cell-address="More.B2"/>'
                 '<calcext:condition calcext:apply-style-name="KgLow" calcext:value="below-average" calcext:base-cell-address="More.B2"/>'
                 '</calcext:conditional-format>'
                 '<calcext:conditional-format calcext:target-range-address="More.C2:More.C7">'
                 '<calcext:date-is calcext:date="last-month" calcext:style="KgHigh"/>'
                 '</calcext:conditional-format>'
                 '<calcext:conditional-format calcext:target-range-address="More.B2:More.B7">'
                 '<calcext:color-scale>'
                 '<calcext:color-scale-entry calcext:value="10" calcext:type="number" calcext:color="#ffffff"/>'
                 '<calcext:color-scale-entry calcext:value="90" calcext:type="percent" calcext:color="#0000ff"/>'
                 '</calcext:color-scale></calcext:conditional-format>'
                 '<calcext:conditional-format calcext:target-range-address="More.B2:More.B7">'
                 '<calcext:data-bar calcext:max-length="80" calcext:min-length="10" calcext:gradient="false" calcext:positive-color="#00b050" calcext:axis-position="middle">'
                 '<calcext:formatting-entry calcext:value="0" calcext:type="number"/>'
                 '<calcext:formatting-entry calcext:value="100" calcext:type="number"/>'
                 '</calcext:data-bar></calcext:conditional-format>'
                 '<calcext:conditional-format calcext:target-range-address="More.E2:More.E7">'
                 '<calcext:icon-set calcext:icon-set-type="5Quarters" calcext:show-value="false">'
                 + ''.join('<calcext:formatting-entry calcext:value="%d" calcext:type="percentile"/>' % v
                           for v in (0, 20, 40, 60, 80)) +
                 '</calcext:icon-set></calcext:conditional-format>'
                 '</calcext:conditional-formats>')
    local_names = ('<table:named-expressions><table:named-range table:name="Words" '
                   'table:base-cell-address="$More.$A$1" table:cell-range-address="$More.$A$2:.$A$7"/>'
                   '</table:named-expressions>')
    more = table("More", column("co_plain", 5), more_rows + [grouped], after=more_cond + local_names)
    body = validations + calc + data + uni + rules + locked + odd + more + names + (
        '<table:database-ranges><table:database-range table:name="__Anonymous_Sheet_DB__0" '
        'table:target-range-address="More.A1:More.E7" table:display-filter-buttons="true">'
        '<table:filter><table:filter-condition table:field-number="0" table:value="fig" '
        'table:operator="!=" table:data-type="text"/></table:filter></table:database-range>'
        '</table:database-ranges>')
    return document(body, settings("Calc", [("Calc", 0, 0)]))


def looks_book():
    f = lambda formula, value, shown=None, kind="float", extra="": cell(
        value, None, kind, shown if shown is not None else str(value), formula="of:=" + formula, extra=extra)
    shown_rows = [
        row([text("weekday"), cell("2026-03-15", "ce_weekday", "date", "Sunday, 15. Mar 26")]),
        row([text("quarter"), cell("2026-08-15", "ce_quarter", "date", "Q3 2026")]),
        row([text("week"), cell("2026-03-15", "ce_week", "date", "W11")]),
        row([text("fraction sec"), cell("PT13H45M30.25S", "ce_fracsec", "time", "13:45:30.25")]),
        row([text("minutes"), cell("PT1H02M03S", "ce_minutes", "time", "62:03")]),
        row([text("pct neg"), cell("-0.256", "ce_pctneg", "percentage", "-25.6%")]),
        row([text("text colour"), cell(None, "ce_textcolour", "string", "[abc]")]),
        row([text("num text neg"), cell("-3.5", "ce_numtext", "float", "-3.50")]),
        row([text("sixteenths"), cell("2.3", "ce_fixedden", "float", "2 5/16")]),
        row([text("engineering"), cell("12345.678", "ce_engineering", "float", "12.346E+3")]),
        row([text("phone"), cell("555", "ce_phone", "float", "(555) ")]),
        row([text("looks"), cell(kind="string", style="ce_looks", shown="Turned")]),
        row([text("wrapped"), cell(kind="string", style="ce_wrapped", shown="a long text that wraps in its narrow column")]),
        row([text("easter"), f("EASTERSUNDAY(2026)", "46117", "46117")]),
        row([text("rot13"), f("ORG.OPENOFFICE.ROT13(\"abc\")", None, "nop", kind="string")]),
        row([text("daysinmonth"), f("ORG.OPENOFFICE.DAYSINMONTH(DATE(2024;2;1))", 29)]),
        row([text("na"), f("NA()", None, "#N/A", kind=None)]),
        row([text("value err"), f("\"a\"+1", None, "#VALUE!", kind=None)]),
        row([text("ref err"), f("#REF!", None, "#REF!", kind=None)]),
        row([text("array"), f("SUM([.B30:.B31]*[.C30:.C31])", 11, extra='table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="1"')]),
        row([text("multiple"), f("TRANSPOSE([.B30:.C30])", 1, extra='table:number-matrix-columns-spanned="1" table:number-matrix-rows-spanned="2"')]),
        row([text("2nd"), cell("2", None, "float", "2")]),
        row([text("a1 sheet"), f("['A1'.A1]*2", 2)]),
        row([text("r&d sheet"), f("['R&D 2024'.A1]+['2024'.A1]", 5)]),
        row([text("hidden sheet"), f("[Backstage.A1]", 7)]),
        row([text("long text"), text("x" * 300)]),
        row([text("leading spaces"), cell(kind="string", body="<text:p><text:s text:c=\"2\"/>two</text:p>")]),
        row([text("empty string"), f("\"\"", None, "", kind="string")]),
        row([text("bool formula"), f("1>2", "false", "FALSE", kind="boolean")]),
        row([text("pair"), num(1), num(3)]),
        row([text("pair"), num(2), num(4)]),
    ]
    main = table("Looks", column("co_wide") + column("co_narrow") + column("co_plain"), shown_rows, style="ta_tab")
    a1 = table("A1", column("co_plain"), [row([num(1)])])
    rd = table("R&D 2024", column("co_plain"), [row([num(2)])])
    year = table("2024", column("co_plain"), [row([num(3)])])
    hidden = table("Backstage", column("co_plain"), [row([num(7)])], style="ta_hidden")
    return document(main + a1 + rd + year + hidden)


BOOKS = {"shown": shown_book, "formulas": formulas_book, "looks": looks_book}


def make(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    sources = []
    for name, build in BOOKS.items():
        path = os.path.join(out_dir, name + ".fods")
        with open(path, "w", encoding="utf-8") as f:
            f.write(build())
        sources.append(path)
    runner = os.path.join(HERE, "office_run.py")
    csv = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1'
    for target in ("xlsx", "ods", csv):
        subprocess.run([sys.executable, runner, "240", "soffice", "--headless", "--convert-to", target,
                        "--outdir", out_dir] + sources, check=True)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit("usage: calc_written_books.py make OUT_DIR")
    make(sys.argv[2])
