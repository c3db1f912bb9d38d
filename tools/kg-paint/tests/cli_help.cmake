# kg-paint's front door: every command's --help, --version, the nearest
# names for a mistyped command, a missing target.
expect_helps(kg-paint all demo frame sheet)
expect_run(ARGS shet x.png EXIT 2 STDERR "unknown command 'shet'; nearest: sheet")
expect_run(ARGS frame EXIT 2 STDERR "frame takes one target")
