#!/usr/bin/env python3
"""Whether two `deck` replies of a `kg-ppt script` run show the same slides:
same_slides.py OUTPUT LINE_A LINE_B exits 0 when they do, else prints the
first difference and exits 1. Neighbouring text runs of one format count
as one run: the host keeps no boundary between them (the stand-in splits
runs where a range of characters was asked for). random_sessions.py
compares its decks with the same rules."""
import json
import sys


def merged(value):
    if isinstance(value, dict):
        out = {k: merged(v) for k, v in value.items()}
        runs = out.get("runs")
        if isinstance(runs, list) and all(isinstance(r, dict) and "text" in r for r in runs):
            joined = []
            for r in runs:
                if joined and {k: v for k, v in joined[-1].items() if k != "text"} == {k: v for k, v in r.items() if k != "text"}:
                    joined[-1] = dict(joined[-1], text=joined[-1]["text"] + r["text"])
                else:
                    joined.append(r)
            out["runs"] = joined
        return out
    if isinstance(value, list):
        return [merged(v) for v in value]
    return value


# Places and sizes the host keeps as single-precision numbers: a group's
# frame read from a file and the one it works out again from its members
# differ in the last bits.
TOLERANCE = 1e-3


def first_difference(a, b, path="deck"):
    """Where two JSON values first differ (none when they do not): numbers
    within TOLERANCE of each other are the same."""
    if isinstance(a, float) and isinstance(b, (int, float)) or isinstance(b, float) and isinstance(a, (int, float)):
        return None if abs(a - b) <= TOLERANCE else "%s: %s vs %s" % (path, a, b)
    if type(a) is not type(b):
        return "%s: %s vs %s" % (path, json.dumps(a)[:200], json.dumps(b)[:200])
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            d = path + "." + k if k not in a or k not in b else first_difference(a[k], b[k], path + "." + k)
            if d:
                return d
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return "%s: %d vs %d entries" % (path, len(a), len(b))
        for i, (x, y) in enumerate(zip(a, b)):
            d = first_difference(x, y, "%s[%d]" % (path, i))
            if d:
                return d
        return None
    return None if a == b else "%s: %s vs %s" % (path, json.dumps(a)[:300], json.dumps(b)[:300])


def main():
    replies = {}
    with open(sys.argv[1]) as f:
        for line in f:
            try:
                reply = json.loads(line)
            except ValueError:
                continue
            if isinstance(reply, dict) and "deck" in reply:
                replies[reply["line"]] = reply["deck"]
    a, b = (merged([p["slides"] for p in replies[int(n)]["presentations"]]) for n in sys.argv[2:4])
    d = first_difference(a, b, "slides")
    if d:
        print("lines %s and %s differ at %s" % (sys.argv[2], sys.argv[3], d))
        sys.exit(1)


if __name__ == "__main__":
    main()
