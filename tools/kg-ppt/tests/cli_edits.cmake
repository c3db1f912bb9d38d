# The edit commands' refusals: bad arguments exit 2, refused operations
# exit 1 with the add-in's code, and a refused operation leaves the deck
# byte for byte as it was.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type stackedBar OUTPUT_VARIABLE out)
string(JSON a GET "${out}" chart_ref)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 2 --type line OUTPUT_VARIABLE out)
string(JSON b GET "${out}" chart_ref)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type pie OUTPUT_VARIABLE out)
string(JSON p GET "${out}" chart_ref)

file(SHA256 deck.pptx before)
expect_run(ARGS series deck.pptx ${a} "{}" EXIT 1 STDERR "invalid_value: seriesData is a list of rows")
expect_run(ARGS series deck.pptx ${a} "{bad" EXIT 2 STDERR "the data is not JSON")
expect_run(ARGS text deck.pptx ${a} nowhere "x" EXIT 1 STDERR "invalid_property")
expect_run(ARGS text deck.pptx ${a} title EXIT 2 STDERR "text needs")
expect_run(ARGS link deck.pptx ${a} EXIT 2 STDERR "two or more")
expect_run(ARGS link deck.pptx ${a} ${b} EXIT 1 STDERR "different_slides: charts on different slides cannot share a scale")
expect_run(ARGS link deck.pptx ${a} ${p} EXIT 1 STDERR "not_linkable: only charts whose value axes run the same way")
expect_run(ARGS unlink deck.pptx ${a} EXIT 1 STDERR "not_linked: this chart does not share its scale")
expect_run(ARGS resize deck.pptx ${a} 0,10 EXIT 2 STDERR "W,H in points")
expect_run(ARGS refit deck.pptx ${a} 1,2,3 EXIT 2 STDERR "X,Y,W,H")
expect_run(ARGS copy deck.pptx ${a} --to-slide 3 EXIT 1 STDERR "no_slide")
expect_run(ARGS repair deck.pptx ${a} EXIT 2 STDERR "--ungroup or --delete")
expect_run(ARGS repair deck.pptx ${a} --delete nothing EXIT 1 STDERR "no element nothing")
expect_run(ARGS duplicate deck.pptx pptcom:none EXIT 1 STDERR "not_found")
file(SHA256 deck.pptx after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused edit changed the deck")
endif()

# A chart the refit would not lay out anew is refused before its group is
# stretched: one whose format tag names a newer format, and a group carrying
# only a chart id (no format tag). Both are found by their reference; the
# refusal leaves the deck byte for byte as it was.
foreach(_case "newer|<p:tag name=\"KGNATIVE\" val=\"2\"/>" "id_only|")
  string(REPLACE "|" ";" _f "${_case}")
  list(GET _f 0 _name)
  list(LENGTH _f _n)
  set(_marker "")
  if(_n GREATER 1)
    list(GET _f 1 _marker)
  endif()
  file(REMOVE_RECURSE ${_name}_parts)
  file(MAKE_DIRECTORY ${_name}_parts)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ../deck.pptx WORKING_DIRECTORY ${_name}_parts)
  file(GLOB _tags ${_name}_parts/ppt/tags/*.xml)
  set(_ref "")
  foreach(_tag IN LISTS _tags)
    file(READ "${_tag}" _xml)
    string(REGEX MATCH "name=\"KGNATIVEID\" val=\"([^\"]+)\"" _id "${_xml}")
    if("pptcom:${CMAKE_MATCH_1}" STREQUAL a)
      set(_ref "${a}")
      string(REPLACE "<p:tag name=\"KGNATIVE\" val=\"1\"/>" "${_marker}" _xml "${_xml}")
      file(WRITE "${_tag}" "${_xml}")
    endif()
  endforeach()
  if(NOT _ref STREQUAL a)
    message(FATAL_ERROR "${_name}: the chart ${a} has no tags part")
  endif()
  file(GLOB_RECURSE _parts RELATIVE "${CMAKE_CURRENT_BINARY_DIR}/${_name}_parts"
       "${CMAKE_CURRENT_BINARY_DIR}/${_name}_parts/*")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ../${_name}.pptx --format=zip ${_parts}
                  WORKING_DIRECTORY ${_name}_parts)
  file(SHA256 ${_name}.pptx _before)
  expect_run(ARGS resize ${_name}.pptx ${a} 500,300 EXIT 1 STDERR "not_editable: the chart has no editable document")
  file(SHA256 ${_name}.pptx _after)
  if(NOT _before STREQUAL _after)
    message(FATAL_ERROR "${_name}: the refused resize changed the deck")
  endif()
endforeach()

# Stored alone: the document takes the text, the shapes stay as they are.
expect_run(ARGS text deck.pptx ${a} subtitle "Stored only" --store EXIT 0 STDOUT "\"stored\": true")
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON sub GET "${charts}" charts 0 document subtitle text)
if(NOT sub MATCHES "Stored only")
  message(FATAL_ERROR "the stored subtitle is ${sub}")
endif()

# The add-in's duplicate at an offset, then a move: each answers the places
# read back.
expect_run(ARGS duplicate deck.pptx ${a} --by 20,10 EXIT 0
           STDOUT "\"by_pt\": \\[\n *20\\.0,\n *10\\.0\n *\\],\n *\"copies\": \\[\n *{\n *\"chart_ref\": \"pptcom:")
expect_run(ARGS move deck.pptx ${a} --by 5,5 EXIT 0 STDOUT "\"chart_ref\": \"${a}\"")
expect_run(ARGS move deck.pptx ${a} EXIT 2 STDERR "--by DX,DY")
