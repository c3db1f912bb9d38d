# kg-engine layout: category bands, Mekko columns, fitted labels and bars.
set(_category_dir "${CMAKE_CURRENT_BINARY_DIR}/category-cases")
file(MAKE_DIRECTORY "${_category_dir}")

# Four categories on the settled plot, 400 x 304 px at (4, 8) (4 px bound
# padding at the sides, no axis labels), with padding 0.3: bands of 70 px at
# 19, 119, 219 and 319; series 1 of a stacked chart takes palette entry 1,
# its -2 on the axis -2 .. 6 is 76 px high.
file(WRITE "${_category_dir}/bands.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 408, "height": 316},
 "seriesData": [["", "N", "S", "E", "W"], ["A", 3, 1, 2, 4], ["B", -2, 1, 1, 1]],
 "axes": {"left": {"id": "primaryRange"}, "bottom": {"id": "domain", "labels": {"fontSize": 12}}}}
]=])
expect_run(ARGS layout ${_category_dir}/bands.json EXIT 0
           STDOUT "\"bands\": \\[\n      {\n        \"start\": 19.0,\n        \"width\": 70.0\n      },\n      {\n        \"start\": 119.0,.*\"start\": 219.0,.*\"start\": 319.0,")
expect_run(ARGS layout ${_category_dir}/bands.json EXIT 0
           STDOUT "\"category\": 0,\n      \"color\": \"#FF4500\",\n      \"height\": 76.0,\n      \"series\": 1,")

# Bar-Mekko widths 2, 0, 3 sorted by width: columns 1, 0, 2 along the axis.
file(WRITE "${_category_dir}/bar-mekko.json" [=[
{"chartType": "barMekko", "canvas": {"width": 500, "height": 300}, "barMekko": {"sort": "widthAsc"},
 "seriesData": [["", "a", "b", "c"], ["Width", 2, 0, 3], ["S", 1, 1, 1]]}
]=])
expect_run(ARGS layout ${_category_dir}/bar-mekko.json EXIT 0
           STDOUT "\"mekkoColumns\": \\[\n      {\n        \"end\": 0.4,\n        \"start\": 0.0\n      },\n      {\n        \"end\": 0.0,\n        \"start\": 0.0\n      },\n      {\n        \"end\": 1.0,\n        \"start\": 0.4\n      }\n    \\],\n    \"order\": \\[\n      1,\n      0,\n      2\n    \\]")

# Date category labels: one date among two filled labels is enough.
file(WRITE "${_category_dir}/dates.json" [=[
{"chartType": "clusteredBar", "canvas": {"width": 600, "height": 300},
 "seriesData": [["", "2024-01-05", "Total"], ["S", 1, 2]],
 "axes": {"bottom": {"id": "domain", "labels": {"dateFormat": {"treatAsDate": true}}}}}
]=])
expect_run(ARGS layout ${_category_dir}/dates.json EXIT 0
           STDOUT "\"texts\": \\[\n        \"Jan 5, 2024\",\n        \"Total\"\n      \\]")

# A horizontal chart with fitMechanism "none" cuts labels wider than half the
# canvas and sizes the left band for the cut text.
file(WRITE "${_category_dir}/cut.json" [=[
{"chartType": "stackedBar", "orientation": "horizontal", "canvas": {"width": 200, "height": 300},
 "seriesData": [["", "A label far wider than half of this small canvas", "B"], ["S", 1, 2]],
 "axes": {"left": {"id": "domain", "labels": {"fontSize": 12, "fitMechanism": "none"}},
          "bottom": {"id": "primaryRange"}}}
]=])
expect_run(ARGS layout ${_category_dir}/cut.json EXIT 0
           STDOUT "\"fit\": \"cut\",\n      \"leftLabelWidth\": [0-9.]+,\n      \"lines\": \\[\n        \\[\n          \"A label[^\"]*\\.\\.\\.\"")
