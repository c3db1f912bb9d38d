"""Converts files as `soffice --convert-to FILTER --outdir OUTDIR FILE...`
does, through the bridge's office: in a test run that shares offices
(calc_shared_offices.py) one of those, so that a small conversion does not
pay an office's start and end.

usage: office_convert.py FILTER OUTDIR FILE...

FILTER is as --convert-to takes it: "EXT", "EXT:FILTER-NAME" or
"EXT:FILTER-NAME:OPTIONS"; without a name the filter is the office's own
for EXT and the kind of document loaded. Each FILE is stored as
OUTDIR/<its name without extension>.EXT and closed; a file that does not
load or store fails the run, naming it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_bridge  # noqa: E402

# The filter --convert-to picks for an extension, by the document's kind
# (found by converting with both: for .pptx it is the ISO form, whose
# package names its core properties by the officedocument relationship
# type, where "Impress MS PowerPoint 2007 XML" writes the package one; for
# .xlsx it is "Calc MS Excel 2007 XML").
DEFAULT_FILTERS = {
    "com.sun.star.presentation.PresentationDocument": {
        "pptx": "Impress Office Open XML", "odp": "impress8", "pdf": "impress_pdf_Export"},
    "com.sun.star.sheet.SpreadsheetDocument": {
        "xlsx": "Calc MS Excel 2007 XML", "ods": "calc8", "csv": "Text - txt - csv (StarCalc)",
        "pdf": "calc_pdf_Export"},
}


def parse_filter(text):
    """(extension, filter name or None, options or None) of a --convert-to
    filter."""
    parts = text.split(":", 2)
    ext = parts[0]
    name = parts[1] if len(parts) > 1 and parts[1] else None
    options = parts[2] if len(parts) > 2 else None
    if not ext:
        raise ValueError("no extension in the filter %r" % text)
    return ext, name, options


def filter_for(doc, ext):
    for service, filters in DEFAULT_FILTERS.items():
        if doc.supportsService(service):
            if ext in filters:
                return filters[ext]
            break
    raise RuntimeError("no filter known for .%s from %s" % (ext, doc.Title or "this document"))


def convert(desktop, path, outdir, ext, name, options):
    doc = calc_bridge.open_document(desktop, path)
    try:
        target = os.path.join(outdir, os.path.splitext(os.path.basename(path))[0] + "." + ext)
        extra = (calc_bridge.prop("FilterOptions", options),) if options is not None else ()
        calc_bridge.store_document(doc, target, name or filter_for(doc, ext), extra)
    finally:
        doc.close(True)
    return target


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    ext, name, options = parse_filter(argv[1])
    outdir = argv[2]
    os.makedirs(outdir, exist_ok=True)
    office, ctx = calc_bridge.connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for path in argv[3:]:
            print("convert %s -> %s" % (path, convert(desktop, path, outdir, ext, name, options)))
    finally:
        calc_bridge.end_office(office)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
