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
