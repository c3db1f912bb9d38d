"""Writes a copy of a deck whose first chart of a type has its stored
document damaged one way, for the tests of the listing's refusals.

usage: damage_chart_document.py IN.pptx OUT.pptx CHART_TYPE HOW
HOW: not-json, too-deep, huge-title (past the reader's size limit), or
series-data-text (seriesData a text instead of rows)."""
import html
import json
import re
import sys
import zipfile

source, target, chart_type, how = sys.argv[1:5]
with zipfile.ZipFile(source) as deck:
    parts = {name: deck.read(name) for name in deck.namelist()}
needle = ('&quot;chartType&quot;:&quot;%s&quot;' % chart_type).encode()
tag = next(n for n in parts if n.startswith("ppt/tags/") and needle in parts[n])
xml = parts[tag].decode()
found = re.search(r'name="KGNATIVEDOC" val="([^"]*)"', xml)
document = json.loads(html.unescape(found.group(1)))
if how == "not-json":
    text = '{"chartType": "%s", oops' % chart_type
elif how == "too-deep":
    text = "[" * 200 + "]" * 200
elif how == "huge-title":
    document["title"]["text"] = "T" * 5_000_000
    text = json.dumps(document)
elif how == "series-data-text":
    document["seriesData"] = "oops"
    text = json.dumps(document)
else:
    sys.exit("unknown damage " + how)
parts[tag] = (xml[: found.start(1)] + html.escape(text, quote=True) + xml[found.end(1):]).encode()
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
    for name, data in parts.items():
        out.writestr(name, data)
