# kg-sheet's command-line contract. Each subcommand adds its cases in a
# cli_<name>.cmake beside this file; each file runs as its own test.
expect_run(ARGS --help EXIT 0 STDOUT "usage: kg-sheet")
# The version of the spreadsheet program whose engine this is, as its
# --version prints it.
expect_run(ARGS version EXIT 0 STDOUT "\"program\": \"korvagraph-data\",\n  \"version\": \"0\\.10\\.0\"")
expect_run(EXIT 2 STDERR "missing command")
expect_run(ARGS no-such-command EXIT 2 STDERR "unknown command 'no-such-command'")
