#!/usr/bin/python3
"""Compares what scripts/calc_variant_features.py reported of a book as
Calc read it (EXPECTED.json) with its report of the same book after
kg-sheet read and wrote it (OURS.json); prints each difference and exits 1
when there is one.

    /usr/bin/python3 scripts/calc_variant_compare.py EXPECTED.json OURS.json

One difference is the model's and is not counted: where pictures and charts
stand within 1 mm (sheets keep column widths in whole pixels) and in which
order they are listed. The formatted runs of texts are compared as any
other feature: a save keeps them."""
import json
import sys


def flat(value, path=""):
    if isinstance(value, dict):
        for key, inner in value.items():
            yield from flat(inner, path + "/" + str(key))
    elif isinstance(value, list) and path.endswith("/sheets"):
        for i, inner in enumerate(value):
            yield from flat(inner, "%s/%d" % (path, i))
    else:
        yield path, value


def pictures_match(a, b):
    if len(a) != len(b):
        return False
    key = lambda p: (p["kind"], p["x"], p["y"])
    for p, q in zip(sorted(a, key=key), sorted(b, key=key)):
        if p["kind"] != q["kind"] or p["description"] != q["description"]:
            return False
        if any(abs(p[k] - q[k]) > 100 for k in ("x", "y", "width", "height")):
            return False
    return True


def differences(expected, ours):
    a, b = dict(flat(expected)), dict(flat(ours))
    out = []
    for path in sorted(set(a) | set(b)):
        if a.get(path) == b.get(path):
            continue
        if path.endswith("/pictures") and pictures_match(a.get(path) or [], b.get(path) or []):
            continue
        out.append("%s: Calc's book %s, ours %s" % (path, json.dumps(a.get(path), ensure_ascii=False),
                                                   json.dumps(b.get(path), ensure_ascii=False)))
    return out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        expected = json.load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        ours = json.load(f)
    found = differences(expected, ours)
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
