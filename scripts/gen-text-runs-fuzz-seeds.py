#!/usr/bin/env python3
"""Writes the fuzz seeds for formatted texts: a spreadsheet package (in the
parts form xlsx_package zips itself) whose shared strings, inline strings
and notes carry runs, phonetic readings and an author line, and native JSON
workbooks whose notes carry `author_line` and `runs`, honest and hostile
(runs that spell another text, markup that does not parse, deep nesting, a
long list of runs, an author line that is not the author's). Run by hand;
the files are committed."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "fuzz", "tests", "data")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def rels(*targets):
    body = "".join(f'<Relationship Id="rId{i + 1}" Type="{REL}/{kind}" Target="{target}"/>'
                   for i, (kind, target) in enumerate(targets))
    return f'<Relationships xmlns="{PKG_REL}">{body}</Relationships>'


def write_parts(name, parts):
    pieces = [p.encode() + b"\n" + c.encode() for p, c in parts]
    with open(os.path.join(ROOT, "xlsx_package", name), "wb") as f:
        f.write(b"\0".join(pieces))


BOLD = "<rPr><b/><sz val=\"9\"/><rFont val=\"Tahoma\"/></rPr>"
RED = "<rPr><color rgb=\"FFFF0000\"/><sz val=\"9\"/></rPr>"

shared = (f'<sst xmlns="{MAIN}" count="4" uniqueCount="4">'
          f'<si><r>{BOLD}<t>Bold</t></r><r><t xml:space="preserve"> plain</t></r></si>'
          '<si><t>\u6771\u4eac</t><rPh sb="0" eb="2"><t>\u30c8\u30a6\u30ad\u30e7\u30a6</t></rPh>'
          '<phoneticPr fontId="3" type="fullwidthKatakana" alignment="left"/></si>'
          '<si><t>Bold plain</t></si>'
          f'<si><r><t>a</t></r><t>b</t></si>'
          '</sst>')
sheet = (f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}"><sheetData>'
         '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
         '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row>'
         f'<row r="2"><c r="A2" t="inlineStr"><is><r>{RED}<t>red</t></r><r><t xml:space="preserve"> and not</t></r>'
         '<rPh sb="0" eb="1"><t>r</t></rPh></is></c></row>'
         '<row r="3"><c r="C3"><v>3</v></c></row>'
         '</sheetData><legacyDrawing r:id="rId2"/></worksheet>')
comments = (f'<comments xmlns="{MAIN}"><authors><author>Ann</author><author>Bo</author></authors><commentList>'
            f'<comment ref="A1" authorId="0"><text><r>{BOLD}<t>Ann:</t></r>'
            f'<r><rPr><sz val="9"/></rPr><t xml:space="preserve">\nfirst </t></r><r>{RED}<t>red</t></r></text></comment>'
            '<comment ref="B2" authorId="0"><text><t xml:space="preserve">Ann:\nplain under its author</t></text></comment>'
            '<comment ref="C3" authorId="1"><text><r><t>Bo:</t></r><r><t>no line break</t></r>'
            '<rPh sb="0" eb="1"><t>b</t></rPh></text></comment>'
            '<comment ref="D4" authorId="1"><text><r><t>Bo:</t></r></text></comment>'
            '<comment ref="E5" authorId="0"><text><t>Ann:</t><r><t>text beside runs</t></r></text></comment>'
            '</commentList></comments>')
vml = ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">'
       + "".join(f'<v:shape type="#_x0000_t202"><x:ClientData ObjectType="Note"><x:Row>{r}</x:Row>'
                 f'<x:Column>{c}</x:Column></x:ClientData></v:shape>' for r, c in ((0, 0), (1, 1), (2, 2)))
       + '</xml>')
write_parts("seed-text-runs-notes.parts", [
    ("_rels/.rels", f'<Relationships xmlns="{PKG_REL}"><Relationship Id="rId1" Type="{REL}/officeDocument" '
                    'Target="xl/workbook.xml"/></Relationships>'),
    ("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet name="S" sheetId="1" r:id="rId1"/>'
                        '</sheets></workbook>'),
    ("xl/_rels/workbook.xml.rels", rels(("worksheet", "worksheets/sheet1.xml"), ("sharedStrings", "sharedStrings.xml"))),
    ("xl/sharedStrings.xml", shared),
    ("xl/worksheets/sheet1.xml", sheet),
    ("xl/worksheets/_rels/sheet1.xml.rels", rels(("comments", "../comments1.xml"),
                                                 ("vmlDrawing", "../drawings/vmlDrawing1.vml"))),
    ("xl/comments1.xml", comments),
    ("xl/drawings/vmlDrawing1.vml", vml),
])

# Native JSON workbooks: the compact book with notes in both record forms.
with open(os.path.join(ROOT, "workbook_json", "seed-compact-book.json")) as f:
    book = json.load(f)


def note(author, text, author_line=None, runs=None):
    c = {"author": author, "text": text, "replies": [], "threaded": False, "resolved": False, "visible": False}
    if author_line is not None:
        c["author_line"] = author_line
    if runs is not None:
        c["runs"] = runs
    return c


def write_book(name, notes):
    book["sheets"][0]["comments"] = notes
    with open(os.path.join(ROOT, "workbook_json", name), "w") as f:
        json.dump(book, f, ensure_ascii=False, separators=(",", ":"))


write_book("seed-note-runs.json", {
    "A1": note("Ann", "first red", "Ann:\n",
               f'<r>{BOLD}<t>Ann:</t></r><r><t xml:space="preserve">\nfirst </t></r><r>{RED}<t>red</t></r>'),
    "B2": note("Ann", "plain", "Ann:\n", '<t xml:space="preserve">Ann:\nplain</t>'),
    "C3": note("Bo", "", "Bo:", "<r><t>Bo:</t></r>"),
    # Positional: author, text, replies, threaded, resolved, visible, dates, author line, runs.
    "D4": ["Cy", "reply below", [["Di", "yes"]], False, False, True, [], "Cy:\n",
           '<r><rPr><i/></rPr><t xml:space="preserve">Cy:\nreply below\nDi: yes</t></r>'],
})
write_book("seed-note-runs-hostile.json", {
    "A1": note("Ann", "said", "Ann:\n", "<r><t>something else</t></r>"),
    "A2": note("Ann", "cut", "Ann:\n", "<r><t>Ann:\ncut"),
    "A3": note("Ann", "x", "", "</si><si><t>x</t>"),
    "A4": note("Ann", "x", "", "<r>" * 40 + "<t>x</t>" + "</r>" * 40),
    "A5": note("Ann", "x", "", "<r><t>&bogus;x</t></r><!DOCTYPE a [<!ENTITY e 'x'>]>"),
    "A6": note("Ann", "ab" * 60, "Ann:", "".join(f"<r><rPr><sz val=\"{8 + i % 5}\"/></rPr><t>ab</t></r>"
                                                  for i in range(60))),
    "A7": note("Ann", "text", "Bo: not the author\n", "<r><t>Bo: not the author\ntext</t></r>"),
    "A8": note("", "", "\n", "<t></t>"),
    "A9": note("Ann", "x", "Ann:\n", "<r><rPr><b/></rPr></r><rPh sb=\"9\" eb=\"0\"><t>y</t></rPh><t>x</t>"),
})
