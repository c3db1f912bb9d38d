"""What the hand-written spreadsheet fixtures share: the package's
namespaces, a relationships part, and a package written with fixed dates
(so a fixture written again is the same bytes)."""
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"


def rels(items):
    """A relationships part of (id, type under REL, target) triples."""
    body = "".join('<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % (i, REL, t, target) for i, t, target in items)
    return DECL + '<Relationships xmlns="%s">%s</Relationships>' % (PKG, body)


def content_types(overrides):
    """A [Content_Types].xml part: the rels and xml extensions by default,
    and one override per (part name, content type under CT) pair, as
    ("/xl/workbook.xml", "spreadsheetml.sheet.main+xml")."""
    body = "".join('<Override PartName="%s" ContentType="%s%s"/>' % (name, CT, kind) for name, kind in overrides)
    return (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>%s</Types>' % body)


def col_name(c):
    """The letters of the column numbered c from 0 (0 is A, 26 is AA)."""
    s = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def write_package(path, parts, compresslevel=None):
    """The (name, data) parts deflated into a zip at path, dated 1980-01-01."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=compresslevel)
