# The package book of edge arguments that LibreOffice Calc calculated once
# (scripts/gen-calc-edge-function-vectors.py: date and time, text, financial
# and engineering functions, the later ones with their "_xlfn." prefixes,
# over a block of data with a blank, a text number, an error and a truth
# value): kg-sheet reads its formulas and calculates each to the result the
# committed table holds (components/calc/tests/data/calc_edge_functions.tsv).
# Writing and comparing need Python alone, not Calc.
file(REMOVE edges.xlsx edges.csv)
calc_script(gen-calc-edge-function-vectors.py ARGS --write-book edges.xlsx OUTPUTS edges.xlsx
            FAILURE "the edge-argument book could not be written")
expect_run(ARGS convert edges.xlsx edges.csv EXIT 0)
calc_script(gen-calc-edge-function-vectors.py ARGS --compare edges.csv
            FAILURE "kg-sheet's results of the edge-argument book differ from the table")
