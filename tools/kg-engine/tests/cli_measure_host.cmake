# kg-engine measure --host: through the add-in's measurer, Arial as Liberation Sans.
expect_run(ARGS measure AV Arial 16 --host EXIT 0
           STDOUT "\"source\": \"host\",\n  \"substitutions\": \\[\n    \\[\n      \"Arial\",\n      \"Liberation Sans\"\n    \\]\n  \\],\n  \"width\": 20.1666")
expect_run(ARGS measure Q1 ARIAL 15.995 --host EXIT 0 STDOUT "\"source\": \"oracle\"")
