# kg-ppt call with the AI chart operations: a chart created from a JSON
# document in a box, listed, its document read and written by paths and
# pictured as a PNG file; the object-model path tool
# refuses a method on get.
set(KG_CALL_DECK ai.pptx)
include(${CMAKE_CURRENT_LIST_DIR}/call_script.cmake)
file(REMOVE ai.pptx chart.png outside.png shapes.json)

expect_run(ARGS new ai.pptx --slides 2 EXIT 0)
set(doc [=[{"chartType": "clusteredBar", "canvas": {"width": 640, "height": 360},
  "seriesData": [["", "Q1", "Q2", "Q3"], ["North", 10, 20, 15], ["South", 15, 10, 25]]}]=])
call(made CreateChart "{\"document\": ${doc}, \"index\": 2, \"x\": 60, \"y\": 40, \"w\": 480, \"h\": 270}")
string(JSON ref GET "${made}" chart_ref)
string(JSON w GET "${made}" box w)
expect_equal("created box width" "${w}" "480.0")

call(list ListCharts "{}")
string(JSON n LENGTH "${list}" charts)
expect_equal("charts listed" "${n}" "1")
string(JSON series GET "${list}" charts 0 series)
expect_equal("series" "${series}" "2")
string(JSON slide_index GET "${list}" charts 0 slide_index)
expect_equal("slide index" "${slide_index}" "2")

call(read GetChartDocument "{\"chart_ref\": \"${ref}\"}")
string(JSON type GET "${read}" document chartType)
expect_equal("stored type" "${type}" "clusteredBar")

call(edited SetChartProperties "{\"chart_ref\": \"${ref}\", \"writes\": [{\"path\": \"bar.padding\", \"value\": 0.5}, {\"path\": \"seriesData.1.0\", \"value\": \"East\"}]}")
call(read GetChartDocument "{\"chart_ref\": \"${ref}\"}")
string(JSON padding GET "${read}" document bar padding)
expect_equal("written padding" "${padding}" "0.5")
string(JSON name GET "${read}" document seriesData 1 0)
expect_equal("written series name" "${name}" "East")


call(picture ExportChartPng "{\"chart_ref\": \"${ref}\", \"path\": \"${CMAKE_CURRENT_BINARY_DIR}/chart.png\", \"scale_factor\": 1}")
string(JSON pw GET "${picture}" width)
string(JSON ph GET "${picture}" height)
expect_equal("picture size" "${pw}x${ph}" "640x360")
file(READ chart.png head LIMIT 8 HEX)
expect_equal("PNG signature" "${head}" "89504e470d0a1a0a")

# Its legend placed on the slide above the chart's frame: the picture is
# the whole group as the slide shows it, the legend drawn where it lies
# (its first swatch in the first series' colour) and bare slide, not chart,
# above the frame beside it.
call(placed SetChartProperties "{\"chart_ref\": \"${ref}\", \"writes\": [{\"path\": \"legend\", \"value\": {\"visible\": true, \"x\": 0, \"y\": 0}}, {\"path\": \"legend.slideLeft\", \"value\": 440}, {\"path\": \"legend.slideTop\", \"value\": 4}]}")
call(picture ExportChartPng "{\"chart_ref\": \"${ref}\", \"path\": \"${CMAKE_CURRENT_BINARY_DIR}/outside.png\", \"scale_factor\": 1}")
string(JSON pw GET "${picture}" width)
execute_process(COMMAND ${KG_TOOL} shapes ai.pptx 2 OUTPUT_VARIABLE shapes RESULT_VARIABLE rc)
file(WRITE shapes.json "${shapes}")
execute_process(COMMAND /usr/bin/python3 -c [=[
import json, subprocess, sys
group = json.load(open("shapes.json"))[0]
items = {i["name"]: i for i in group["items"]}
k = int(sys.argv[2]) / group["width"]
def point(x, y):
    return [str(int((x - group["left"]) * k)), str(int((y - group["top"]) * k))]
icon, frame = items["legendIcon-0"], items["frame"]
at = point(icon["left"] + icon["width"] / 2, icon["top"] + icon["height"] / 2) + \
     point(frame["left"] + 20, (group["top"] + frame["top"]) / 2)
out = subprocess.run([sys.argv[1], "--alpha", "outside.png"] + at, capture_output=True, text=True, check=True).stdout
swatch, above = [bytes.fromhex(line) for line in out.split()]
if frame["top"] < group["top"] + 20 or swatch[3] < 250 or min(swatch[:3]) > 200 or above[3] != 0:
    sys.exit("legend swatch %s, above the frame %s, group %s, frame %s" % (tuple(swatch), tuple(above), group, frame))
]=] "${PNG_PIXELS}" "${pw}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the picture does not show the chart as the slide does: ${err}")
endif()

expect_run(ARGS call ai.pptx ObjectModel [=[{"path": "ActivePresentation.Slides(2).Shapes(1).Delete"}]=] EXIT 1
           STDOUT "Delete is a method: get reads properties only")

# A chart with texts (axes, labels, legend) pictured too.
expect_run(ARGS insert ai.pptx --slide 1 --type clusteredBar EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts ai.pptx OUTPUT_VARIABLE list)
string(JSON texts_ref GET "${list}" charts 0 chart_ref)
call(picture ExportChartPng "{\"chart_ref\": \"${texts_ref}\", \"path\": \"${CMAKE_CURRENT_BINARY_DIR}/texts.png\"}")
string(JSON pw GET "${picture}" width)
expect_equal("picture width at scale 2" "${pw}" "1600")
