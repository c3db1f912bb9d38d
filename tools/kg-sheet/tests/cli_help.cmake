# kg-sheet's front door: every command's --help, --version, --opt=value and
# the nearest names for a mistyped command or sheet.
expect_helps(kg-sheet calc cells chart convert eval exec format functions input new parse pdf recalc version)

# Unknown names answer with the nearest valid ones.
expect_run(ARGS exce book.json EXIT 2 STDERR "unknown command 'exce'; nearest: exec")
expect_run(ARGS clls EXIT 2 STDERR "nearest: cells")
expect_run(ARGS zzzzzzzz EXIT 2 STDERR "unknown command 'zzzzzzzz'\nTry")

# --opt=value is --opt value; a "--" ends the options.
file(REMOVE opt.json)
expect_run(ARGS new opt.json --sheets=2 EXIT 0 STDOUT "Sheet2")
expect_run(ARGS format -- 3 "0.0" EXIT 0 STDOUT "\"3.0\"")

# A mistyped spreadsheet command, alone or in a script.
file(REMOVE names.json)
expect_run(ARGS new names.json EXIT 0)
expect_run(ARGS exec names.json home.bolt EXIT 1 STDERR "unknown command `home.bolt`; nearest: home.bold")
file(WRITE names.jsonl "{\"command\": \"cell.sett\", \"args\": {}}\n")
expect_run(ARGS exec names.json --script names.jsonl EXIT 1 STDOUT "unknown command `cell.sett`; nearest: cell.set")

# A mistyped option of a command is named with the nearest options.
expect_run(ARGS calc names.json --ot x.json EXIT 2 STDERR "unknown option '--ot' of calc; nearest: --out")
expect_run(ARGS convert names.json x.csv --pasword x EXIT 2 STDERR "nearest: --password")

# "-" as the output file: the workbook (or document) alone goes to standard
# output, in the input's format (convert: --format), the report to standard error.
expect_run(ARGS exec names.json cell.set "{\"cell\":\"A1\",\"value\":\"42\"}" --out -
           EXIT 0 STDOUT "^{.*\"sheets\".*42" STDERR "\"saved\": true")
expect_run(ARGS calc names.json --out - EXIT 0 STDOUT "^{.*\"sheets\"" STDERR "\"written\": \"-\"")
file(WRITE out.jsonl "{\"command\": \"cell.set\", \"args\": {\"cell\": \"B2\", \"value\": \"7\"}}\n")
expect_run(ARGS exec names.json --script out.jsonl --out - EXIT 0 STDOUT "^{.*\"sheets\"" STDERR "{\"saved\":true}")
file(REMOVE filled.json)
expect_run(ARGS exec names.json cell.set "{\"cell\":\"A1\",\"value\":\"42\"}" --out filled.json EXIT 0)
expect_run(ARGS convert filled.json - --format csv EXIT 0 STDOUT "^42\r?\n$" STDERR "\"written\": \"-\"")
expect_run(ARGS convert names.json - EXIT 2 STDERR "needs --format EXT")
expect_run(ARGS pdf filled.json - EXIT 0 STDOUT "^%PDF-" STDERR "\"pages\": 1")
# Binary bytes are not written into a terminal (standard output under a pty).
execute_process(COMMAND script -qec "${KG_TOOL} convert names.json - --format xlsx" /dev/null
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "terminal_output: binary output would go to the terminal")
  message(FATAL_ERROR "xlsx to a terminal: exit ${rc}\n${out}\n${err}")
endif()
