# kg-engine's front door: every command's --help, --version, --opt=value,
# "-" as an output file, and the nearest names for a mistyped command or
# chart type.
expect_helps(kg-engine batch build build-defaults check default format get layout measure run-defaults set svg
             version)
# A command's --help is never taken for a file name.
expect_run(ARGS build --help EXIT 0 STDOUT "kg-engine build bar.json --svg bar.svg")

expect_run(ARGS bulid doc.json EXIT 2 STDERR "unknown command 'bulid'; nearest: build")
expect_run(ARGS default donutt EXIT 1 STDERR "no default document for chart type 'donutt'; nearest: donut")
expect_run(ARGS default waterfal EXIT 1 STDERR "nearest: waterfall")
expect_run(ARGS default qqqqqqqq EXIT 1 STDERR "chart type 'qqqqqqqq'\n$")

# --svg - writes the picture alone to standard output; --svg=FILE is --svg FILE.
execute_process(COMMAND ${KG_TOOL} default line OUTPUT_FILE line.json RESULT_VARIABLE rc)
expect_run(ARGS build line.json --svg - EXIT 0 STDOUT "^<\\?xml[^{]*</svg>\n?$")
file(REMOVE line.svg)
expect_run(ARGS build line.json --svg=line.svg EXIT 0 STDOUT "\"svg\": \"line.svg\"")
if(NOT EXISTS line.svg)
  message(FATAL_ERROR "build --svg=line.svg wrote no line.svg")
endif()
