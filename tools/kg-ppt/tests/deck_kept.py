"""Checks that a deck saved after edits kept what the edits did not touch.

usage: deck_kept.py BEFORE.pptx AFTER.pptx [--touched PART]... [--gone PART]...
                    [--show NAME=PART,PART...]

- every part of BEFORE is in AFTER byte for byte, except the --touched ones
  (a name ending in "*" touches every part it begins) and the content
  types, and the --gone ones, which must be missing;
- every content types entry of BEFORE is in AFTER unchanged and in the same
  order (entries may be added between them), but for overrides of parts
  AFTER no longer has;
- in a touched slide, every element of BEFORE's shape tree is still there,
  unchanged and in the same order (shapes may be added between them), but
  for the id of a shape whose id repeats one met before it on the slide;
- each --show custom show lists exactly those slide parts, in order.
Prints what differs and exits 1 on any difference."""
import sys
import xml.etree.ElementTree as ET
import zipfile

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def args():
    before, after, touched, gone, shows = sys.argv[1], sys.argv[2], set(), set(), {}
    rest = sys.argv[3:]
    for flag, value in zip(rest[::2], rest[1::2]):
        if flag == "--touched":
            touched.add(value)
        elif flag == "--gone":
            gone.add(value)
        elif flag == "--show":
            name, parts = value.split("=", 1)
            shows[name] = parts.split(",")
        else:
            sys.exit("deck_kept.py: unknown option " + flag)
    return before, after, touched, gone, shows


def is_touched(name, touched):
    return any(name == t or (t.endswith("*") and name.startswith(t[:-1])) for t in touched)


def tree_elements(data):
    """The shape tree's elements, each as bytes with the positions (in
    iter() order) of its shapes whose id repeats one met before it on the
    slide. Opening the deck gives those a fresh id (the host does so), so
    their ids are left out of the bytes and of the shapes compared with
    them (`masked`)."""
    seen, elements = set(), []
    for e in ET.fromstring(data).find(P + "cSld/" + P + "spTree"):
        fresh = []
        for i, c in enumerate(e.iter()):
            if c.tag == P + "cNvPr":
                if c.get("id") in seen:
                    fresh.append(i)
                seen.add(c.get("id"))
        elements.append((masked(e, fresh), fresh))
    return elements


def masked(element, at):
    copy = ET.fromstring(ET.tostring(element))
    for i, c in enumerate(copy.iter()):
        if i in at:
            c.set("id", "")
    return ET.tostring(copy)


def type_entries(deck):
    """The content types entries as (element, key, type), in their order."""
    entries = []
    for e in ET.fromstring(deck.read("[Content_Types].xml")):
        tag = e.tag.split("}")[-1]
        entries.append((tag, e.get("Extension") if tag == "Default" else e.get("PartName"), e.get("ContentType")))
    return entries


def shows_of(deck):
    rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(deck.read("ppt/_rels/presentation.xml.rels"))}
    found = {}
    for show in ET.fromstring(deck.read("ppt/presentation.xml")).iter(P + "custShow"):
        found[show.get("name")] = ["ppt/" + rels.get(s.get(R + "id"), "?") for s in show.iter(P + "sld")]
    return found


def main():
    before_path, after_path, touched, gone, shows = args()
    before, after = zipfile.ZipFile(before_path), zipfile.ZipFile(after_path)
    names = set(after.namelist())
    faults = []
    for name in before.namelist():
        if name in gone:
            if name in names:
                faults.append(name + " is still there")
            continue
        if name not in names:
            faults.append(name + " was lost")
            continue
        if is_touched(name, touched) and name.startswith("ppt/slides/slide"):
            old, new = tree_elements(before.read(name)), list(ET.fromstring(after.read(name)).find(P + "cSld/" + P + "spTree"))
            at = 0
            for element, fresh in old:
                while at < len(new) and masked(new[at], fresh) != element:
                    at += 1
                if at == len(new):
                    faults.append(name + ": a shape changed, lost or moved: " + element[:160].decode())
                    break
                at += 1
        elif not is_touched(name, touched) and name != "[Content_Types].xml" and before.read(name) != after.read(name):
            faults.append(name + " changed")
    now = type_entries(after)
    at = 0
    for entry in type_entries(before):
        if entry[0] == "Override" and entry[1].lstrip("/") not in names:
            continue
        while at < len(now) and now[at] != entry:
            at += 1
        if at == len(now):
            faults.append("[Content_Types].xml lost or changed its entry %s %s" % entry[:2])
            break
        at += 1
    for name, parts in shows.items():
        now = shows_of(after).get(name)
        if now != parts:
            faults.append("the custom show %r lists %s, not %s" % (name, now, parts))
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
