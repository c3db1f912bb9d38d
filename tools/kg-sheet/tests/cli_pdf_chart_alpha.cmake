# A chart colour with alpha prints as it shows over white paper: the bubbles
# of a bubble chart (the series colour at alpha 192) are filled in the
# colour composed over white, while the legend keeps the opaque one.
file(REMOVE bubbles.json bubbles.pdf)
expect_run(ARGS new bubbles.json EXIT 0)
file(WRITE bubbles.jsonl "{\"command\": \"range.setValues\", \"args\": {\"range\": \"A1\", \"values\": [[\"x\",\"y\",\"size\"],[1,2,3],[2,3,1],[3,1,2]]}}
{\"command\": \"insert.chart\", \"args\": {\"range\": \"A1:C4\", \"type\": \"bubble\"}}
")
expect_run(ARGS exec bubbles.json --script bubbles.jsonl EXIT 0 STDOUT "\"saved\":true")
expect_run(ARGS pdf bubbles.json bubbles.pdf EXIT 0)
# The fill colours of the PDF's content streams, inflated.
execute_process(COMMAND /usr/bin/python3 -c "
import re, sys, zlib
data = open(sys.argv[1], 'rb').read()
for m in re.finditer(rb'stream\\r?\\n(.*?)\\r?\\nendstream', data, re.S):
    s = m.group(1)
    try:
        s = zlib.decompress(s)
    except zlib.error:
        pass
    for c in sorted(set(re.findall(rb'[0-9.]+ [0-9.]+ [0-9.]+ rg', s))):
        print(c.decode())
" bubbles.pdf RESULT_VARIABLE rc OUTPUT_VARIABLE _fills ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the PDF's streams could not be read: ${err}")
endif()
# Accent 1 (156082) at alpha 192 over white is 4E87A0 (78, 135, 160).
foreach(_fill IN ITEMS "0.306 0.529 0.627 rg" "0.082 0.376 0.51 rg")
  string(FIND "${_fills}" "${_fill}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "no fill ${_fill} in the PDF:\n${_fills}")
  endif()
endforeach()
