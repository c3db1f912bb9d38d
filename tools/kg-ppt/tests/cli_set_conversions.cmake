# kg-ppt set stores a value in the form the settings registry reads it,
# before the path's own checks look at it: a size typed as text is stored
# as the number, a half size rounded, a font name trimmed, a colour with its
# "#", a keyword in its case, a short legend position as its full name. On
# every surface; a value beyond a setting's bounds is still refused on `ui`.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar EXIT 0)
deck_charts(charts deck.pptx)
string(JSON ref GET "${charts}" charts 0 chart_ref)

# path | value given (JSON) | stored | surface
set(_cases
  [=[title.fontSize|12.5|13|ui]=]
  [=[title.fontSize|" 12 "|12|ui]=]
  [=[title.fontSize|"0x10"|16|ui]=]
  [=[title.fontSize|"1e1"|10|mcp]=]
  [=[axes.left.labels.fontFamily|"  Georgia "|Georgia|ui]=]
  [=[backgroundColor|"ff0000"|#ff0000|ui]=]
  [=[backgroundColor|"Transparent"|transparent|template]=]
  [=[legend.colors.1|" abcdef "|#abcdef|ui]=]
  [=[legend.position|"top"|topCenter|ui]=])
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _path)
  list(GET _parts 1 _given)
  list(GET _parts 2 _want)
  list(GET _parts 3 _surface)
  execute_process(COMMAND ${KG_TOOL} set deck.pptx ${ref} "${_path}=${_given}" --surface ${_surface}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "set ${_path}=${_given} on ${_surface} failed (${rc}): ${err}")
  endif()
  deck_charts(after deck.pptx)
  string(REPLACE "." ";" _segments "${_path}")
  string(JSON _stored GET "${after}" charts 0 document ${_segments})
  if(NOT _stored STREQUAL _want)
    message(FATAL_ERROR "set ${_path}=${_given} on ${_surface} stored '${_stored}', not '${_want}'")
  endif()
endforeach()

# What a setting clamps or refuses is no conversion: refused on `ui`.
expect_run(ARGS set deck.pptx ${ref} "title.fontSize=\"60\"" EXIT 1
           STDERR "setting_refused: Title size: 60 adjusted to 48")
expect_run(ARGS set deck.pptx ${ref} "title.fontSize=\"12px\"" EXIT 1
           STDERR "setting_refused: Title size: must be a number\\.")
expect_run(ARGS set deck.pptx ${ref} "legend.position=\"Top\"" EXIT 1
           STDERR "setting_refused: Legend position: \"Top\" is not allowed")
