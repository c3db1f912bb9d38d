#!/usr/bin/python3
"""Writes OpenDocument fuzz seeds whose sheets print with page styles, as
seeds of the fuzz target ods_package in fuzz/tests/data/ods_package/:

- seed-flat-page-styles.fods: a flat document of two sheets, one on a
  master page of its own (an A4 page turned landscape, its margins, a
  scale, centring, what prints, the first page number; a header of three
  regions with the page, page count, sheet, file, date and time fields, an
  even pages' header, the first page's and the even footer turned off),
  the other on the default master page (pages across, printed top to
  bottom, page numbers that go on counting, a footer without regions);
- seed-page-styles.parts: the same book as a package's parts (mimetype,
  manifest, content and styles) in the parts form the target zips itself,
  with a page of no paper's size and one that fits to a page count.

Run by hand: python3 scripts/gen-ods-page-style-seeds.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fuzz", "tests", "data", "ods_package")

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0" office:version="1.3"')
AREA = '<style:header-footer-properties fo:min-height="0.75cm" fo:margin-bottom="0.25cm"/>'


def page_layout(name, properties):
    return ('<style:page-layout style:name="%s"><style:page-layout-properties %s/><style:header-style>%s'
            '</style:header-style><style:footer-style>%s</style:footer-style></style:page-layout>'
            % (name, properties, AREA, AREA))


def layouts(second_page):
    return (page_layout("pm1", 'style:scale-to-X="2" style:scale-to-Y="1" style:first-page-number="continue" '
                               'style:print-page-order="ttb"') +
            page_layout("pm2", second_page) +
            page_layout("pm3", 'fo:page-width="8.5in" fo:page-height="11in" style:scale-to-pages="3" '
                               'loext:scale-to-X="1" loext:scale-to-Y="0"'))


MASTERS = (
    '<style:master-page style:name="Default" style:page-layout-name="pm1"><style:header style:display="false">'
    '<text:p>off</text:p></style:header><style:footer><text:p>Page <text:page-number>1</text:page-number></text:p>'
    '</style:footer></style:master-page>'
    '<style:master-page style:name="Report" style:page-layout-name="pm2"><style:header>'
    '<style:region-left><text:p>Sales &amp; <text:span>Co</text:span></text:p><text:p>second<text:s text:c="2"/>'
    'line</text:p></style:region-left><style:region-center><text:p>Page <text:page-number>1</text:page-number> of '
    '<text:page-count>9</text:page-count></text:p></style:region-center><style:region-right><text:p>'
    '<text:sheet-name>S</text:sheet-name>, <text:file-name text:display="full">a.ods</text:file-name> '
    '<text:title>T</text:title></text:p></style:region-right></style:header><style:header-left><style:region-left>'
    '<text:p>even <text:date>1/1/24</text:date> <text:time>10:00</text:time></text:p></style:region-left>'
    '</style:header-left><style:header-first style:display="false"/><style:footer><text:p>end</text:p></style:footer>'
    '<style:footer-left style:display="false"/></style:master-page>'
    '<style:master-page style:name="Letter" style:page-layout-name="pm3"><style:footer><style:region-right>'
    '<text:p><text:file-name text:display="path">p</text:file-name></text:p></style:region-right></style:footer>'
    '</style:master-page>')

TABLE_STYLES = ('<style:style style:name="ta1" style:family="table" style:master-page-name="Report"/>'
                '<style:style style:name="ta2" style:family="table" style:master-page-name="Letter"/>')
TABLES = ('<table:table table:name="Report" table:style-name="ta1"><table:table-row><table:table-cell '
          'office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell></table:table-row>'
          '</table:table><table:table table:name="Plain"><table:table-row><table:table-cell office:value-type="string">'
          '<text:p>x</text:p></table:table-cell></table:table-row></table:table>')
REPORT_PAGE = ('fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape" fo:margin-top="2.5cm" '
               'fo:margin-bottom="2cm" fo:margin-left="1.27cm" fo:margin-right="0.5in" style:scale-to="85%" '
               'style:table-centering="both" style:print="charts grid headers zero-values" style:first-page-number="3"')


def flat():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:mimetype="application/vnd.oasis.'
            'opendocument.spreadsheet"><office:styles/><office:automatic-styles>%s%s</office:automatic-styles>'
            '<office:master-styles>%s</office:master-styles><office:body><office:spreadsheet>%s</office:spreadsheet>'
            '</office:body></office:document>\n' % (NS, TABLE_STYLES, layouts(REPORT_PAGE), MASTERS, TABLES))


def parts():
    mime = "application/vnd.oasis.opendocument.spreadsheet"
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:'
                'opendocument:xmlns:manifest:1.0" manifest:version="1.3"><manifest:file-entry manifest:full-path="/" '
                'manifest:version="1.3" manifest:media-type="%s"/><manifest:file-entry manifest:full-path="styles.xml" '
                'manifest:media-type="text/xml"/><manifest:file-entry manifest:full-path="content.xml" '
                'manifest:media-type="text/xml"/></manifest:manifest>' % mime)
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content %s><office:automatic-styles>%s'
               '</office:automatic-styles><office:body><office:spreadsheet>%s<table:table table:name="Letter" '
               'table:style-name="ta2"/></office:spreadsheet></office:body></office:document-content>'
               % (NS, TABLE_STYLES, TABLES))
    # A page 10 cm by 20 cm is no paper's size.
    styles = ('<?xml version="1.0" encoding="UTF-8"?><office:document-styles %s><office:automatic-styles>%s'
              '</office:automatic-styles><office:master-styles>%s</office:master-styles></office:document-styles>'
              % (NS, layouts('fo:page-width="10cm" fo:page-height="20cm" style:scale-to="250%"'), MASTERS))
    pieces = [("mimetype", mime), ("META-INF/manifest.xml", manifest), ("content.xml", content), ("styles.xml", styles)]
    return b"\0".join((name + "\n" + text).encode() for name, text in pieces)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "seed-flat-page-styles.fods"), "w") as f:
        f.write(flat())
    with open(os.path.join(OUT, "seed-page-styles.parts"), "wb") as f:
        f.write(parts())


if __name__ == "__main__":
    main()
