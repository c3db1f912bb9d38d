# Only the object-model call layer calls IDispatch::Invoke: every other
# add-in source goes through its calls by member name.
#   cmake -DKG_ADDIN_DIR=<src-pptx-com-addin> -DKG_CALL_LAYER=<com> -P KgCheckInvoke.cmake
# Tests are left out: their fake objects implement Invoke. The add-in's own
# COM objects (the COM server's add-in objects) answer Invoke: a definition
# or declaration ("HRESULT Invoke(") is not a call and passes.
file(GLOB_RECURSE _sources RELATIVE "${KG_ADDIN_DIR}" "${KG_ADDIN_DIR}/*.h" "${KG_ADDIN_DIR}/*.cpp")
list(SORT _sources)
set(_failures "")
foreach(_file IN LISTS _sources)
  if(_file MATCHES "(^|/)tests/" OR _file MATCHES "^${KG_CALL_LAYER}/")
    continue()
  endif()
  file(STRINGS "${KG_ADDIN_DIR}/${_file}" _hits REGEX "(^|[^A-Za-z0-9_])Invoke[ \t]*\\(")
  foreach(_hit IN LISTS _hits)
    string(STRIP "${_hit}" _hit)
    string(REGEX REPLACE "HRESULT[ \t]+Invoke[ \t]*\\(" "" _calls "${_hit}")
    if(NOT _calls MATCHES "(^|[^A-Za-z0-9_])Invoke[ \t]*\\(")
      continue()
    endif()
    string(APPEND _failures "\n  ${_file}: ${_hit}")
  endforeach()
endforeach()
if(_failures)
  message(FATAL_ERROR "IDispatch::Invoke called outside ${KG_CALL_LAYER}/ (use the calls of "
                      "${KG_CALL_LAYER}/dispatch_call.h):${_failures}")
endif()
