#!/usr/bin/env bash
# A package's own sheet background in the real program (SDL's dummy video
# driver, driven through the control channel): a book whose sheet carries
# its background picture as Excel keeps one (the worksheet's `picture`,
# made here from a book of ours) shows it repeated behind the cells from
# A1, under the cells' text and fills, against its reviewed picture; saved
# as the program's own book and as a package again it keeps the picture;
# cleared, the grid no longer shows it. KG_UPDATE_GOLDEN=1 writes the
# screenshot over the golden picture instead of comparing (review it
# before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

# A 40 x 30 picture: a pale blue field with an orange square in its
# top-left corner, so where each copy starts shows.
/usr/bin/python3 - "$work/background.png" <<'EOF'
import struct, sys, zlib
w, h = 40, 30
rows = b"".join(b"\0" + b"".join(bytes([0xF4, 0xA2, 0x61]) if x < 15 and y < 15 else bytes([0xDC, 0xEB, 0xF7])
                                 for x in range(w)) for y in range(h))
chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                              chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
EOF
printf '%s\n' \
    "{\"command\": \"pageLayout.background\", \"args\": {\"base64\": \"data:image/png;base64,$(base64 -w0 "$work/background.png")\", \"width\": 40, \"height\": 30}}" \
    '{"command": "cell.set", "args": {"cell": "B2", "input": "Over the background"}}' \
    '{"command": "cell.set", "args": {"cell": "C4", "input": "1234"}}' \
    '{"command": "selection.set", "args": {"range": "B6:C7"}}' \
    '{"command": "home.fillColor", "args": {"color": "#FFFFFF"}}' \
    '{"command": "selection.set", "args": {"range": "E9"}}' \
    >"$work/book.jsonl"
"$client" new "$work/mine.json" >/dev/null
"$client" exec "$work/mine.json" --script "$work/book.jsonl" >/dev/null || fail "the book's script"
"$client" convert "$work/mine.json" "$work/mine.xlsx" >/dev/null || fail "mine.xlsx"
# The picture over the cells made the sheet's own background: its drawing
# gives way to the worksheet's `picture` naming the image.
/usr/bin/python3 - "$work/mine.xlsx" "$work/own.xlsx" <<'EOF'
import re, sys, zipfile
rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
def change(name, text, old, new):
    if old not in text:
        sys.exit("%s lacks %s" % (name, old))
    return text.replace(old, new)
with zipfile.ZipFile(sys.argv[1]) as book, zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as out:
    for name in book.namelist():
        if name.startswith("xl/drawings/"):
            continue
        data = book.read(name)
        if name == "xl/worksheets/sheet1.xml":
            data = change(name, data.decode(), '<drawing r:id="rId1"/>', '<picture r:id="rId1"/>')
        elif name == "xl/worksheets/_rels/sheet1.xml.rels":
            data = change(name, data.decode(), rels + '/drawing" Target="../drawings/drawing1.xml"',
                          rels + '/image" Target="../media/image1.png"')
        elif name == "[Content_Types].xml":
            data = re.sub(r'<Override PartName="/xl/drawings/drawing1.xml"[^>]*/>', "", data.decode())
        out.writestr(name, data)
EOF

start_program "$work/own.xlsx"
wait_for '{"method":"ui.inspect"}' '"grid":\[' || fail "no grid"
until_reply '{"method":"cell.get","params":{"cell":"B2"}}' '"input":"Over the background"' "the book's cells are not shown"
ask '{"method":"document.inspect"}' | holds '"images":0' || fail "the background became a picture over the cells"
shot sheet_background "$golden"

# Saved as the program's own book and from there as a package, the sheet
# keeps its own background.
run file.saveAs "{\"path\":\"$work/saved.json\"}"
"$client" convert "$work/saved.json" "$work/saved.xlsx" >/dev/null || fail "saved.xlsx"
unzip -p "$work/saved.xlsx" xl/worksheets/sheet1.xml | holds '<picture ' || fail "the saved book lost the sheet's background"
unzip -p "$work/saved.xlsx" 'xl/media/*.png' | cmp -s - "$work/background.png" || fail "the saved background is another picture"

# Cleared, the background leaves the grid.
run pageLayout.background '{"clear":true}'
ask "{\"method\":\"ui.screenshot\",\"params\":{\"path\":\"$work/cleared.png\"}}" >/dev/null || fail "screenshot cleared"
if "$compare" "$work/cleared.png" "$golden" 2>/dev/null; then fail "the cleared background is still shown"; fi
quit_program
echo ok
