# kg-ppt new, dump and shapes; damaged files and usage errors.
set(DATA "${CMAKE_CURRENT_LIST_DIR}/../../../sim/ppt/tests/data")

expect_run(ARGS new three.pptx --slides 3 EXIT 0 STDOUT "\"slideId\": 258")
expect_run(ARGS dump three.pptx EXIT 0 STDOUT "\"name\": \"three.pptx\".*\"slideWidth\": 960.0")
expect_run(ARGS new none.pptx --slides 0 EXIT 0 STDOUT "\"slides\": \\[\\]")
expect_run(ARGS sample sample.pptx EXIT 0)
expect_run(ARGS shapes sample.pptx 1 EXIT 0
           STDOUT "^\\[\n  {.*\"name\": \"Title box\".*\"name\": \"Inner group\".*\"name\": \"Checkerboard\"")
expect_run(ARGS shapes sample.pptx 3 EXIT 1 STDERR "no_slide: the presentation has 2 slides")
# The sample holds no native chart: none is listed, none as damaged.
expect_run(ARGS charts sample.pptx EXIT 0 STDOUT "^{\n  \"charts\": \\[\\]\n}\n$" STDERR "^$")

# Damaged and hostile files: a clear message, exit 1.
expect_run(ARGS dump nowhere.pptx EXIT 1 STDERR "not_found")
expect_run(ARGS dump ${DATA}/pptx_deep_groups.pptx EXIT 1 STDERR "bad_presentation: .*groups nest deeper than 64 levels")
expect_run(ARGS dump ${DATA}/pptx_tags_missing.pptx EXIT 1 STDERR "bad_presentation: .*tags rId9 it has no relationship for")

# `version` names the release that --version prints.
run(_banner --version)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" _release "${_banner}")
string(REPLACE "." "\\." _release "${_release}")
expect_run(ARGS version EXIT 0 STDOUT "\"program\": \"kg-ppt\",\n  \"version\": \"${_release}\"")

# Usage errors.
expect_run(ARGS new EXIT 2 STDERR "needs a file name")
expect_run(ARGS new x.pptx --slides many EXIT 2 STDERR "--slides needs a number")
expect_run(ARGS shapes sample.pptx 0 EXIT 2 STDERR "counts from 1")
expect_run(ARGS dump EXIT 2)

# A failed write to standard output is a failure.
foreach(args IN ITEMS "version" "dump;sample.pptx" "--help")
  execute_process(COMMAND ${KG_TOOL} ${args} OUTPUT_FILE /dev/full RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "write_failed: cannot write to standard output")
    message(FATAL_ERROR "kg-ppt ${args} > /dev/full: exit ${rc}, stderr: ${err}")
  endif()
endforeach()

# Saving never writes through what lies at the path: a device node is
# refused and stays a device; a link planted at a temporary name is not
# followed; a private deck stays private; a deck reached through a link is
# written at its file and the link stays.
# (A named pipe stands for the device: a regression must not replace a real
# device node of the machine running the tests.)
file(REMOVE pipe.pptx)
execute_process(COMMAND mkfifo pipe.pptx RESULT_VARIABLE _rc)
expect_run(ARGS new pipe.pptx EXIT 1 STDERR "file_exists: 'pipe.pptx' already exists; give --force to replace it")
expect_run(ARGS new pipe.pptx --force EXIT 1 STDERR "not a regular file")
# Opening it is refused at once: the open does not wait for a writer.
expect_run(ARGS dump pipe.pptx EXIT 1 STDERR "not_found: The file pipe.pptx isn't a regular file.")
execute_process(COMMAND stat -c %F pipe.pptx OUTPUT_VARIABLE _kind OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _kind STREQUAL "fifo")
  message(FATAL_ERROR "kg-ppt new pipe.pptx: the pipe became a ${_kind}")
endif()
file(REMOVE private.pptx linked.pptx private.pptx.kgtmp1 .private.pptx.tmp)
file(WRITE victim.txt "keep me")
file(CREATE_LINK victim.txt private.pptx.kgtmp1 SYMBOLIC)
file(CREATE_LINK victim.txt .private.pptx.tmp SYMBOLIC)
expect_run(ARGS new private.pptx EXIT 0)
file(CHMOD private.pptx PERMISSIONS OWNER_READ OWNER_WRITE)
expect_run(ARGS new private.pptx --slides 2 --force EXIT 0)
file(READ victim.txt _victim)
execute_process(COMMAND stat -c %a private.pptx OUTPUT_VARIABLE _mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _victim STREQUAL "keep me" OR NOT _mode STREQUAL "600")
  message(FATAL_ERROR "kg-ppt save: victim '${_victim}', mode ${_mode}")
endif()
file(CREATE_LINK private.pptx linked.pptx SYMBOLIC)
expect_run(ARGS new linked.pptx --slides 3 --force EXIT 0)
expect_run(ARGS dump private.pptx EXIT 0 STDOUT "\"slideId\": 258")
if(NOT IS_SYMLINK linked.pptx)
  message(FATAL_ERROR "kg-ppt save through a link replaced the link")
endif()

# A new deck never replaces an existing one unasked, and a read-only deck is
# never replaced, not even with --force (nor by the administrator): it keeps
# its bytes and mode, and the message names the deck.
file(REMOVE kept.pptx readonly.pptx)
expect_run(ARGS new kept.pptx --slides 3 EXIT 0)
file(SHA256 kept.pptx _kept)
expect_run(ARGS new kept.pptx EXIT 1 STDERR "'kept.pptx' already exists")
expect_run(ARGS sample kept.pptx EXIT 1 STDERR "'kept.pptx' already exists")
file(SHA256 kept.pptx _kept_after)
if(NOT _kept STREQUAL _kept_after)
  message(FATAL_ERROR "kg-ppt new replaced an existing deck")
endif()
expect_run(ARGS new readonly.pptx EXIT 0)
file(CHMOD readonly.pptx PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
file(SHA256 readonly.pptx _ro)
expect_run(ARGS new readonly.pptx --force EXIT 1 STDERR "'readonly.pptx' is read-only; it was not replaced")
expect_run(ARGS insert readonly.pptx --slide 1 --type line EXIT 1 STDERR "'readonly.pptx' is read-only")
file(SHA256 readonly.pptx _ro_after)
execute_process(COMMAND stat -c %a readonly.pptx OUTPUT_VARIABLE _mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _ro STREQUAL _ro_after OR NOT _mode STREQUAL "444")
  message(FATAL_ERROR "kg-ppt replaced a read-only deck (mode ${_mode})")
endif()
