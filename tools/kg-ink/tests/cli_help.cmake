# kg-ink's front door: its command's --help and --version.
expect_helps(kg-ink compare)
expect_run(ARGS compar EXIT 2 STDERR "nearest: compare")
