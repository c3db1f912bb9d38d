# kg-engine's command-line contract. Each subcommand adds its cases in a
# cli_<name>.cmake beside this file; each file runs as its own test.
expect_run(ARGS --help EXIT 0 STDOUT "usage: kg-engine")
expect_run(ARGS version EXIT 0 STDOUT "\"generator\": \"kg-pptx-engine\"")
# `version` and `--version` name one release: the add-in's, which the engine
# ships in.
expect_run(ARGS version EXIT 0 STDOUT "\"version\": \"1\\.9\\.16\"")
execute_process(COMMAND ${KG_TOOL} version OUTPUT_VARIABLE _json_version RESULT_VARIABLE rc)
execute_process(COMMAND ${KG_TOOL} --version OUTPUT_VARIABLE _plain_version RESULT_VARIABLE rc)
string(REGEX MATCH "\"version\": \"([^\"]*)\"" _ "${_json_version}")
set(_json_version "${CMAKE_MATCH_1}")
string(REGEX MATCH "^kg-engine ([^\n]*)" _ "${_plain_version}")
if(NOT _json_version STREQUAL CMAKE_MATCH_1)
  message(FATAL_ERROR "version gives '${_json_version}', --version '${CMAKE_MATCH_1}'")
endif()
expect_run(EXIT 2 STDERR "missing command")
expect_run(ARGS no-such-command EXIT 2 STDERR "unknown command 'no-such-command'")
