# A chart group written twice on one slide with every id the same, the
# chart's and its shapes' (other programs write pasted copies so): on
# opening, the host gives the later copy's shapes ids of their own, so a
# click on the copy (on top) selects it alone, and an edit from its toolbar
# changes the copy, which the add-in gave a chart id of its own as it
# opened the deck; the original keeps its type and id.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar --at 100,50,400,225 EXIT 0)
deck_charts(_charts deck.pptx)
string(JSON _ref GET "${_charts}" charts 0 chart_ref)
string(REPLACE "pptcom:" "" _id "${_ref}")

# The copy: the chart's group element again, right after it, bytes unchanged.
execute_process(COMMAND /usr/bin/python3 -c [=[
import re, zipfile
with zipfile.ZipFile("deck.pptx") as z:
    parts = {n: z.read(n) for n in z.namelist()}
xml = parts["ppt/slides/slide1.xml"].decode()
start = xml.index('<p:grpSp>', xml.index('<p:spTree>') + 1)
depth, at = 0, start
for m in re.finditer(r'<(/?)p:grpSp>', xml[start:]):
    depth += -1 if m.group(1) else 1
    if depth == 0:
        at = start + m.end()
        break
group = xml[start:at]
assert 'name="Korvagraph chart"' in group, group[:200]
parts["ppt/slides/slide1.xml"] = (xml[:at] + group + xml[at:]).encode()
with zipfile.ZipFile("twice.pptx", "w", zipfile.ZIP_DEFLATED) as z:
    for n, data in parts.items():
        z.writestr(n, data)
]=] RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the deck with the copy was not written: ${err}")
endif()

file(WRITE edit.jsonl [=[
{"action": "slide", "index": 1}
{"action": "click", "x": 200, "y": 200}
{"action": "wait", "ms": 50}
{"action": "toolbar", "control": "generalChart.chartType", "choose": "Line"}
{"action": "wait", "ms": 50, "state": true}
{"action": "save"}
]=])
execute_process(COMMAND ${KG_TOOL} script twice.pptx edit.jsonl --out edited.pptx
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "\"ok\":false")
  message(FATAL_ERROR "the edit script failed (${rc}):\n${out}\n${err}")
endif()

run(_shapes shapes edited.pptx 1)
file(WRITE shapes.json "${_shapes}")
execute_process(COMMAND /usr/bin/python3 -c [=[
import json, sys
shapes = json.load(open("shapes.json"))
charts = [s for s in shapes if "KGNATIVEID" in s.get("tags", {})]
if len(charts) != 2:
    sys.exit(f"not two charts on the slide: {shapes}")
def ids(s):
    return [s["id"]] + [i for m in s.get("items", []) for i in ids(m)]
every = [i for s in shapes for i in ids(s)]
if len(set(every)) != len(every):
    sys.exit(f"shape ids repeat on the saved slide: {sorted(every)}")
seen = [(c["tags"]["KGNATIVEID"], json.loads(c["tags"]["KGNATIVEDOC"])["chartType"]) for c in charts]
original = (sys.argv[1], "stackedBar")
if seen[0] != original or seen[1][0] == sys.argv[1] or seen[1][1] != "line":
    sys.exit(f"not the copy edited under a chart id of its own (original, then copy): {seen}")
print(seen[1][0], end="")
]=] "${_id}" RESULT_VARIABLE rc OUTPUT_VARIABLE _copy_id ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the edit of the copy: ${err}")
endif()
# The copy is adopted as the add-in opens the deck, under the id it keeps.
if(NOT out MATCHES "shape [0-9]+ is a copy of ${_ref}; it gets its own ref pptcom:${_copy_id} \\(0120\\)")
  message(FATAL_ERROR "the copy's adoption as ${_copy_id} is not logged:\n${out}")
endif()
