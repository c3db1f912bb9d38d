# A read-only workbook (mode 444) in a writable folder is never replaced by a
# save, even for the administrator: the save fails naming the user's file and
# the file keeps its bytes and mode.
get_filename_component(_data "${CMAKE_CURRENT_LIST_DIR}/../../../components/engine/tests/data" ABSOLUTE)
expect_run(ARGS convert "${_data}/io_compact_book.json" ro.xlsx EXIT 0)
file(CHMOD ro.xlsx PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
file(SHA256 ro.xlsx _before)
expect_run(ARGS exec ro.xlsx cell.set "{\"cell\":\"B1\",\"input\":\"7\"}" EXIT 1
           STDERR "write_failed: 'ro.xlsx' is read-only; it was not replaced")
expect_run(ARGS calc ro.xlsx --out ro.xlsx EXIT 1 STDERR "'ro.xlsx' is read-only")
file(SHA256 ro.xlsx _after)
execute_process(COMMAND stat -c %a ro.xlsx OUTPUT_VARIABLE _mode OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _before STREQUAL _after OR NOT _mode STREQUAL "444")
  message(FATAL_ERROR "a read-only workbook was replaced (mode ${_mode})")
endif()
