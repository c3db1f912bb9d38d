# Helpers of the drag scripts (included by cli_drag_*.cmake; not a test of
# its own: the tests are the cli_*.cmake files).

# The document of the first chart with `path` (a list of JSON keys)
# removed, so that two documents can be compared apart from the dragged value.
function(document_without file out)
  deck_charts(charts ${file})
  string(JSON doc GET "${charts}" charts 0 document)
  string(JSON doc REMOVE "${doc}" ${ARGN})
  set(${out} "${doc}" PARENT_SCOPE)
endfunction()

# Runs a user-action script on a deck and saves it; the script's output in
# `drag_out`.
function(run_drag deck script out_pptx)
  execute_process(COMMAND ${KG_TOOL} script ${deck} ${script} --out ${out_pptx}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "script ${script} failed (${rc}):\n${out}\n${err}")
  endif()
  set(drag_out "${out}" PARENT_SCOPE)
endfunction()
