# kg-sheet functions: the worksheet-function catalogue.
expect_run(ARGS functions EXIT 0 STDOUT "\"name\": \"SUM\"")
expect_run(ARGS functions EXIT 0 STDOUT "\"signature\": \"SUMIFS\\(sum_range, criteria_range1, criteria1, \\.\\.\\.\\)\"")
expect_run(ARGS functions _xlfn.xlookup EXIT 0 STDOUT "\"category\": \"Lookup\"")
expect_run(ARGS functions " countifs " EXIT 0 STDOUT "\"max_args\": null")
expect_run(ARGS functions sum EXIT 0 STDOUT "\"place\": 1,")
expect_run(ARGS functions isblank EXIT 0 STDOUT "\"volatile\": false")
# A mistyped name is answered with the nearest function names, in any case.
expect_run(ARGS functions SUMM EXIT 1 STDERR "unknown_function: no worksheet function named 'SUMM'; nearest: SUM[,\n]")
expect_run(ARGS functions vlokup EXIT 1 STDERR "; nearest: [^\n]*VLOOKUP")
expect_run(ARGS functions SUM MAX EXIT 2 STDERR "at most one NAME")
