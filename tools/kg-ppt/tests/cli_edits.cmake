# The edit commands' refusals: bad arguments exit 2, refused operations
# exit 1 with the add-in's code, and a refused operation leaves the deck
# byte for byte as it was.
expect_run(ARGS new deck.pptx --slides 2 EXIT 0)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type stackedBar OUTPUT_VARIABLE out)
string(JSON a GET "${out}" chart_ref)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 2 --type line OUTPUT_VARIABLE out)
string(JSON b GET "${out}" chart_ref)
execute_process(COMMAND ${KG_TOOL} insert deck.pptx --slide 1 --type pie OUTPUT_VARIABLE out)
string(JSON p GET "${out}" chart_ref)

file(SHA256 deck.pptx before)
expect_run(ARGS series deck.pptx ${a} "{}" EXIT 1 STDERR "invalid_value: seriesData is a list of rows")
expect_run(ARGS series deck.pptx ${a} "{bad" EXIT 2 STDERR "the data is not JSON")
expect_run(ARGS text deck.pptx ${a} nowhere "x" EXIT 1 STDERR "invalid_property")
expect_run(ARGS text deck.pptx ${a} title EXIT 2 STDERR "text needs")
expect_run(ARGS link deck.pptx ${a} EXIT 2 STDERR "two or more")
expect_run(ARGS link deck.pptx ${a} ${b} EXIT 1 STDERR "different_slides: charts on different slides cannot share a scale")
expect_run(ARGS link deck.pptx ${a} ${p} EXIT 1 STDERR "not_linkable: only charts whose value axes run the same way")
expect_run(ARGS unlink deck.pptx ${a} EXIT 1 STDERR "not_linked: this chart does not share its scale")
expect_run(ARGS resize deck.pptx ${a} 0,10 EXIT 2 STDERR "W,H in points")
expect_run(ARGS refit deck.pptx ${a} 1,2,3 EXIT 2 STDERR "X,Y,W,H")
expect_run(ARGS copy deck.pptx ${a} --to-slide 3 EXIT 1 STDERR "no_slide")
expect_run(ARGS repair deck.pptx ${a} EXIT 2 STDERR "--ungroup or --delete")
expect_run(ARGS repair deck.pptx ${a} --delete nothing EXIT 1 STDERR "no element nothing")
expect_run(ARGS duplicate deck.pptx pptcom:none EXIT 1 STDERR "not_found")
file(SHA256 deck.pptx after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused edit changed the deck")
endif()

# Stored alone: the document takes the text, the shapes stay as they are.
expect_run(ARGS text deck.pptx ${a} subtitle "Stored only" --store EXIT 0 STDOUT "\"stored\": true")
execute_process(COMMAND ${KG_TOOL} charts deck.pptx OUTPUT_VARIABLE charts)
string(JSON sub GET "${charts}" charts 0 document subtitle text)
if(NOT sub MATCHES "Stored only")
  message(FATAL_ERROR "the stored subtitle is ${sub}")
endif()

# The add-in's duplicate at an offset, then a move: each answers the places
# read back.
expect_run(ARGS duplicate deck.pptx ${a} --by 20,10 EXIT 0
           STDOUT "\"by_pt\": \\[\n *20\\.0,\n *10\\.0\n *\\],\n *\"copies\": \\[\n *{\n *\"chart_ref\": \"pptcom:")
expect_run(ARGS move deck.pptx ${a} --by 5,5 EXIT 0 STDOUT "\"chart_ref\": \"${a}\"")
expect_run(ARGS move deck.pptx ${a} EXIT 2 STDERR "--by DX,DY")
