# LibreOffice as the consumer of what we write: one headless conversion,
# with an office profile of its own so that parallel runs do not collide,
# and the runs of the Calc programs of scripts/.

# _kg_office_folder(<var> <prefix>): a new folder <prefix>-<random> in the
# temporary folder ($TMPDIR, else /tmp) for one run of an office.
function(_kg_office_folder var prefix)
  set(_temp "$ENV{TMPDIR}")
  if(NOT _temp OR NOT IS_DIRECTORY "${_temp}")
    set(_temp "/tmp")
  endif()
  string(RANDOM LENGTH 12 _id)
  file(MAKE_DIRECTORY "${_temp}/${prefix}-${_id}")
  set(${var} "${_temp}/${prefix}-${_id}" PARENT_SCOPE)
endfunction()

# _kg_missing_files(<var> <file>...): those of the files that do not exist.
function(_kg_missing_files var)
  set(_missing "")
  foreach(_file IN LISTS ARGN)
    if(NOT EXISTS "${_file}")
      list(APPEND _missing "${_file}")
    endif()
  endforeach()
  set(${var} "${_missing}" PARENT_SCOPE)
endfunction()

# soffice_convert(FILTER <filter> OUTDIR <dir> INPUTS <file>... OUTPUTS <file>...
#                 [TIMEOUT <seconds>])
# converts the inputs with the filter (as `--convert-to` names it) into
# OUTDIR and fails unless every listed output exists afterwards. An office
# on a fresh profile sometimes answers "source file could not be loaded"
# for a good file when the machine is busy (its first start is still
# settling); a conversion that leaves an output missing is therefore run
# once more, on another fresh profile, before the test fails. Each run goes
# through scripts/office_run.py: a profile of its own in the temporary folder
# ($TMPDIR, else /tmp) holding the office's temporary folder, the office in a
# process group of its own, killed whole when TIMEOUT runs out (and not run
# again). Its profile and the files of its pipes go when the run ends,
# whether it converted, failed or ran out of time, and also when a CTest
# time-out kills the test with its whole process tree: the watcher that
# office_run.py starts outside the tree ends the office and takes them away.
# In a test run that shares offices (a case that calls require_calc_bridge:
# KG_CALC_SHARED_OFFICES is set) the conversion is made in one of those
# instead (scripts/office_convert.py, the same filters and files), which
# spares a small conversion most of its cost, the office's start and end.
# An office killed while it wrote an output leaves that output's lock file
# (".~lock.NAME#", which makes the next conversion to it fail) and its
# temporary files ("lu*.tmp") in OUTDIR: each try takes them away first.
function(soffice_convert)
  cmake_parse_arguments(PARSE_ARGV 0 _sc "" "FILTER;OUTDIR;TIMEOUT" "INPUTS;OUTPUTS")
  find_program(SOFFICE soffice)
  if(NOT SOFFICE)
    message(FATAL_ERROR "the consumer test needs soffice: run scripts/install-deps.sh")
  endif()
  if(NOT _sc_TIMEOUT)
    set(_sc_TIMEOUT 600)
  endif()
  math(EXPR _backstop "${_sc_TIMEOUT} + 60")
  get_filename_component(_scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts" ABSOLUTE)
  foreach(_try 1 2)
    foreach(_output IN LISTS _sc_OUTPUTS)
      get_filename_component(_folder "${_output}" DIRECTORY)
      get_filename_component(_name "${_output}" NAME)
      if(_folder)
        string(APPEND _folder "/")
      endif()
      file(REMOVE "${_output}" "${_folder}.~lock.${_name}#")
    endforeach()
    file(GLOB _left "${_sc_OUTDIR}/lu*.tmp")
    if(_left)
      file(REMOVE ${_left})
    endif()
    if(DEFINED ENV{KG_CALC_SHARED_OFFICES})
      # One of the run's shared offices: its folder for an office of its
      # own, should none be free, as calc_script makes one.
      _kg_office_folder(_temp kg-calc-run)
      execute_process(COMMAND /usr/bin/env "TMPDIR=${_temp}" "KG_CALC_RUN_FOLDER=${_temp}"
                              /usr/bin/python3 "${_scripts}/office_convert.py"
                              "${_sc_FILTER}" "${_sc_OUTDIR}" ${_sc_INPUTS}
                      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT ${_sc_TIMEOUT})
      file(REMOVE_RECURSE "${_temp}")
    else()
      # CMake's own limit only stands behind office_run.py's.
      execute_process(COMMAND /usr/bin/python3 "${_scripts}/office_run.py" ${_sc_TIMEOUT}
                              ${SOFFICE} --headless --norestore
                              --convert-to "${_sc_FILTER}" --outdir "${_sc_OUTDIR}" ${_sc_INPUTS}
                      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT ${_backstop})
    endif()
    _kg_missing_files(_missing ${_sc_OUTPUTS})
    if(_rc EQUAL 0 AND NOT _missing)
      return()
    endif()
    set(_failure "soffice could not convert ${_sc_INPUTS} (try ${_try} of 2): exit ${_rc}, missing ${_missing}\n${_out}\n${_err}")
    # A time-out is not the start-up fault: do not wait as long again.
    # (office_run.py answers 124; CMake names its own limit "Process terminated due to timeout".)
    if(_rc EQUAL 124 OR _rc MATCHES "timeout|killed")
      string(PREPEND _failure "soffice was ended after ${_sc_TIMEOUT} s: ")
      break()
    endif()
  endforeach()
  if(_failure)
    message(FATAL_ERROR "${_failure}")
  endif()
endfunction()

# require_calc_bridge(<what>): the consumer checks that open workbooks in
# LibreOffice Calc through its Python bridge fail at once, naming the
# install step, when Calc or the bridge is missing (scripts/install-deps.sh
# brings both), rather than passing without having looked.
function(require_calc_bridge what)
  find_program(SOFFICE soffice)
  execute_process(COMMAND /usr/bin/python3 -c "import uno" RESULT_VARIABLE _uno OUTPUT_QUIET ERROR_QUIET)
  if(NOT SOFFICE OR NOT EXISTS /usr/lib/libreoffice/share/registry/calc.xcd OR NOT _uno EQUAL 0)
    message(FATAL_ERROR "${what} needs LibreOffice Calc and its Python bridge (python3-uno): run scripts/install-deps.sh")
  endif()
endfunction()

# calc_script(<script.py> [ARGS <arg>...] [OUTPUTS <file>...] [FAILURE <text>]
#             [TIMEOUT <seconds>] [OUTPUT_VARIABLE <var>])
# runs one of scripts/'s Python programs (most start a Calc of their own
# through its bridge to make a book or report what Calc finds in one) with
# the arguments, within TIMEOUT seconds (300 unless told), and fails with
# "<text>: exit <code>", the files missing and what the program printed,
# unless it exits 0 and leaves every listed output. Its standard output goes
# into <var> when asked for. The program's temporary folder ($TMPDIR, where
# the bridge makes its office's profile) is a new one of this run, taken away
# when the run ends: a program killed at its time limit cannot end its office
# and remove the profile itself. Nor can this function when a CTest time-out
# kills it with the whole process tree: the bridge's watcher
# (scripts/calc_office_watch.py), which lives outside the tree, then ends the
# office and takes the folder away (KG_CALC_RUN_FOLDER names it).
function(calc_script script)
  cmake_parse_arguments(PARSE_ARGV 1 _cs "" "FAILURE;TIMEOUT;OUTPUT_VARIABLE" "ARGS;OUTPUTS")
  if(NOT _cs_TIMEOUT)
    set(_cs_TIMEOUT 300)
  endif()
  if(NOT _cs_FAILURE)
    set(_cs_FAILURE "${script} failed")
  endif()
  get_filename_component(_scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts" ABSOLUTE)
  # A script whose shared office died under it exits 3 (the keeper starts
  # another in its place): it is run once more.
  foreach(_try 1 2)
    _kg_office_folder(_temp kg-calc-run)
    execute_process(COMMAND /usr/bin/env "TMPDIR=${_temp}" "KG_CALC_RUN_FOLDER=${_temp}" /usr/bin/python3 "${_scripts}/${script}" ${_cs_ARGS}
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT ${_cs_TIMEOUT})
    file(REMOVE_RECURSE "${_temp}")
    if(NOT _rc EQUAL 3 OR NOT DEFINED ENV{KG_CALC_SHARED_OFFICES})
      break()
    endif()
    message(STATUS "${script}: its shared office died; running it again\n${_err}")
  endforeach()
  _kg_missing_files(_missing ${_cs_OUTPUTS})
  if(NOT _rc EQUAL 0 OR _missing)
    if(_missing)
      string(REPLACE ";" ", " _missing "${_missing}")
      set(_missing ", missing ${_missing}")
    endif()
    message(FATAL_ERROR "${_cs_FAILURE}: exit ${_rc}${_missing}\n${_out}\n${_err}")
  endif()
  if(_cs_OUTPUT_VARIABLE)
    set(${_cs_OUTPUT_VARIABLE} "${_out}" PARENT_SCOPE)
  endif()
endfunction()

# calc_report_same(<expected> <found> <text>): the report a Calc program
# wrote in <found> must equal <expected>, byte for byte; otherwise fails with
# "<text>:" and their differences.
function(calc_report_same expected found text)
  file(READ "${expected}" _want)
  file(READ "${found}" _got)
  if(NOT _want STREQUAL _got)
    execute_process(COMMAND diff -u "${expected}" "${found}" OUTPUT_VARIABLE _diff)
    message(FATAL_ERROR "${text}:\n${_diff}")
  endif()
endfunction()
