# kg-engine layout: the edge bands around the plot and the block rectangles.
set(_blocks_dir "${CMAKE_CURRENT_BINARY_DIR}/blocks-cases")
file(MAKE_DIRECTORY "${_blocks_dir}")

# A left value axis with labels and no titles or legend: the left band is the
# bound padding, the labels, the label distance and the chart padding.
file(WRITE "${_blocks_dir}/plain.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "A"], ["S", 37]],
 "axes": {"left": {"id": "primaryRange", "visible": true, "labels": {"fontSize": 12}}}}
]=])
expect_run(ARGS layout ${_blocks_dir}/plain.json EXIT 0
           STDOUT "\"edgeBands\": {.*\"left\": {\n      \"parts\": \\[\n        {\n          \"name\": \"boundPadding\",\n          \"present\": true,\n          \"size\": 4.0\n        },\n        {\n          \"name\": \"leftLabel\",.*\"name\": \"axisDistance\",\n          \"present\": true,\n          \"size\": 8.0\n        },\n        {\n          \"name\": \"leftChartPadding\",")
# No title: the top band keeps the hidden title parts and adds the top offset.
expect_run(ARGS layout ${_blocks_dir}/plain.json EXIT 0
           STDOUT "\"name\": \"title\",\n          \"present\": false,.*\"name\": \"topOffsetIfNoTitle\",\n          \"present\": true,\n          \"size\": 8.0")
expect_run(ARGS layout ${_blocks_dir}/plain.json EXIT 0
           STDOUT "\"valueAxisLabels\": \\[\n    {\n      \"numberFormat\": null,\n      \"side\": 2,")

# A two-line title at 18 pt (32 px a line) and a footnote get rectangles;
# a right legend sits in the right band.
file(WRITE "${_blocks_dir}/titled.json" [=[
{"chartType": "stackedBar", "canvas": {"width": 800, "height": 450},
 "seriesData": [["", "A", "B"], ["North", 37, 20], ["South", 12, 8]],
 "title": {"visible": true, "text": "Sales<br>by region", "fontSize": 18},
 "footnote": {"visible": true, "text": "Source", "fontSize": 9},
 "legend": {"visible": true, "position": "rightTop"}}
]=])
expect_run(ARGS layout ${_blocks_dir}/titled.json EXIT 0
           STDOUT "\"blocks\": {\n    \"axisTitles\": \\[\\],\n    \"footnote\": {.*\"legend\": {.*\"title\": {\n      \"height\": 72.0,")
expect_run(ARGS layout ${_blocks_dir}/titled.json EXIT 0
           STDOUT "\"name\": \"PaddingLeftOfRHSLegend\",\n          \"present\": true,\n          \"size\": 8.0")
expect_run(ARGS layout ${_blocks_dir}/titled.json EXIT 0
           STDOUT "\"name\": \"title\",\n          \"present\": true,\n          \"size\": 64.0")
