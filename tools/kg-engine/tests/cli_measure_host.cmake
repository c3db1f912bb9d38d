# kg-engine measure --host: through the add-in's measurer, Arial as Liberation Sans.
expect_run(ARGS measure AV Arial 16 --host EXIT 0
           STDOUT "\"source\": \"host\",\n  \"substitutions\": \\[\n    \\[\n      \"Arial\",\n      \"Liberation Sans\"\n    \\]\n  \\],\n  \"width\": 20.1666")
expect_run(ARGS measure Q1 ARIAL 15.995 --host EXIT 0 STDOUT "\"source\": \"oracle\"")
# The line height is the host measurer's when it measured the width (the
# engine's own for 16 px Arial is 17), and a size the measurer refuses is its
# error, not a question for the built-in estimate.
expect_run(ARGS measure AV Arial 16 --host EXIT 0 STDOUT "\"height\": 19\\.3875")
expect_run(ARGS measure AV Arial 0 --host EXIT 1 STDERR "measure_failed: font size 0")
expect_run(ARGS measure AV Arial 0 EXIT 0 STDOUT "\"source\": \"estimate\"")
