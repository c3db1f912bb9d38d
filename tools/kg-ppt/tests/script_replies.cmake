# The reply a user-action script gave for one of its lines. The replies
# (`_replies`, one JSON object a line, each with its script `line`) are
# looked up by line, not by position: an action that runs inside an open
# popup's loop (an Escape closing it) answers before the line that opened it.
function(reply_of line var)
  foreach(_r IN LISTS _replies)
    string(JSON _l GET "${_r}" line)
    if(_l EQUAL ${line})
      set(${var} "${_r}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REPLACE ";" "\n" _all "${_replies}")
  message(FATAL_ERROR "no reply for line ${line}:\n${_all}")
endfunction()
