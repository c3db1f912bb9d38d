"""The top-level shapes of a deck as `kg-ppt dump` reads it, for the checks
that a deck another program saved again still holds them.

usage: deck_outline.py KG_PPT DECK.pptx

prints a line "<slide>/<name>/<type>/<element names>" per top-level shape
(the slide counted from 0, each element's name followed by ","), then a
line "--", then a line per chart id whose group still carries both the
marker tag (KGNATIVE) and the id tag (KGNATIVEID), neither empty. The dump
is read once here: CMake's string(JSON) reads the whole text again for
every member it is asked for."""
import json
import subprocess
import sys


def main(tool, deck):
    p = subprocess.run([tool, "dump", deck], capture_output=True)
    if p.returncode != 0:
        sys.stderr.buffer.write(b"%s dump %s: exit %d\n" % (tool.encode(), deck.encode(), p.returncode) + p.stdout + p.stderr)
        return 1
    dump = json.loads(p.stdout)
    outline, ids = [], []
    for si, slide in enumerate(dump["slides"]):
        for shape in slide["shapes"]:
            members = "".join(item["name"] + "," for item in shape.get("items") or [])
            outline.append("%d/%s/%s/%s" % (si, shape["name"], json.dumps(shape["type"]), members))
            tags = shape.get("tags") or {}
            if tags.get("KGNATIVE") and tags.get("KGNATIVEID"):
                ids.append(tags["KGNATIVEID"])
    sys.stdout.buffer.write("".join(line + "\n" for line in outline + ["--"] + ids).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]) if len(sys.argv) == 3 else __doc__)
