# A chart whose stored document nests as deep as a stored document may
# (64 levels: the document object and a member 63 levels deep) opens and
# is written back whole through the automation object's Call, although the
# request wraps it a level deeper; the saved deck keeps the change and the
# deep member. What would store a document no reader could open again is
# refused with the deck left byte for byte as it was: a document a level
# deeper, series data that would take the document past the bound, and a
# request deeper than any document needs.
# A default chart's document, with a member 63 levels deep.
expect_run(ARGS new deck.pptx --slides 1 EXIT 0)
expect_run(ARGS insert deck.pptx --slide 1 --type stackedBar EXIT 0)
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON doc GET "${charts}" charts 0 document)

# Empty lists nested n deep: "[[...]]".
function(nested_lists n var)
  string(REPEAT "[" ${n} _open)
  string(REPEAT "]" ${n} _close)
  set(${var} "${_open}${_close}" PARENT_SCOPE)
endfunction()
nested_lists(63 deep63)
nested_lists(64 deep64)
string(JSON doc SET "${doc}" deep "${deep63}")
file(WRITE deep.json "${doc}")
expect_run(ARGS new deep.pptx --slides 1 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert deep.pptx --slide 1 --type stackedBar --doc deep.json OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the 64-level document was not inserted:\n${out}")
endif()
string(JSON ref GET "${out}" chart_ref)

# The deepest member's depth in a document: lists entered while they hold one.
function(depth_of json var)
  set(_d 0)
  set(_v "${json}")
  string(JSON _type TYPE "${_v}")
  while(_type STREQUAL "ARRAY")
    math(EXPR _d "${_d} + 1")
    string(JSON _n LENGTH "${_v}")
    if(_n EQUAL 0)
      break()
    endif()
    string(JSON _v GET "${_v}" 0)
    string(JSON _type TYPE "${_v}")
  endwhile()
  set(${var} ${_d} PARENT_SCOPE)
endfunction()

# Read through the automation, its title changed, written back whole.
execute_process(COMMAND ${KG_TOOL} call deep.pptx GetChartDocument "{\"chart_ref\": \"${ref}\"}"
                OUTPUT_VARIABLE got RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "GetChartDocument failed:\n${got}")
endif()
string(JSON read GET "${got}" document)
string(JSON read SET "${read}" title text "\"Deep and edited\"")
execute_process(COMMAND ${KG_TOOL} call deep.pptx SetChartDocument
                        "{\"chart_ref\": \"${ref}\", \"document\": ${read}}"
                OUTPUT_VARIABLE set RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "SetChartDocument refused the document it read:\n${set}")
endif()
execute_process(COMMAND ${KG_TOOL} charts deep.pptx OUTPUT_VARIABLE charts)
string(JSON title GET "${charts}" charts 0 document title text)
string(JSON kept GET "${charts}" charts 0 document deep)
depth_of("${kept}" kept_depth)
if(NOT title STREQUAL "Deep and edited" OR NOT kept_depth EQUAL 63)
  message(FATAL_ERROR "the saved chart has the title '${title}' and a member ${kept_depth} deep")
endif()

# Refusals, each leaving the deck as it was: the code, and what its message
# says. (Function arguments, not a table: a document's text may hold the
# characters a table's rows would be split at.)
file(SHA256 deep.pptx before)
function(expect_refused op request code says)
  execute_process(COMMAND ${KG_TOOL} call deep.pptx ${op} "${request}" OUTPUT_VARIABLE reply RESULT_VARIABLE rc)
  string(JSON _code ERROR_VARIABLE _missing GET "${reply}" error code)
  string(JSON _message ERROR_VARIABLE _missing GET "${reply}" error message)
  if(NOT rc EQUAL 1 OR NOT _code STREQUAL code OR NOT _message MATCHES "${says}")
    message(FATAL_ERROR "${op} (${code}): exit ${rc}\n${reply}")
  endif()
  file(SHA256 deep.pptx _after)
  if(NOT before STREQUAL _after)
    message(FATAL_ERROR "${op} (${code}) changed the deck")
  endif()
endfunction()
string(JSON deeper SET "${read}" deep "${deep64}")
expect_refused(SetChartDocument "{\"chart_ref\": \"${ref}\", \"document\": ${deeper}}" invalid_value
               "^the chart document nests 65 levels deep. a stored chart document nests at most 64$")
expect_refused(SetChartData "{\"chart_ref\": \"${ref}\", \"series_data\": ${deep64}}" invalid_value
               "nests 65 levels deep")
# The request itself: 67 levels, one more than any document needs.
expect_refused(SetChartDocument
               "{\"chart_ref\": \"${ref}\", \"document\": {\"chartType\": \"stackedBar\", \"deep\": [${deep64}]}}"
               invalid_args "nesting exceeds the limit of 66 levels")
