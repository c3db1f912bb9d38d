# kg-engine batch: each line's command run in the one process, a JSON line
# of its exit code and streams for each, in order; a line that is no command
# (not an array, a batch within the batch) gets exit 2 and the batch goes on.
execute_process(COMMAND ${KG_TOOL} default pie OUTPUT_FILE pie.json RESULT_VARIABLE rc)
file(WRITE bad.json "{\"chartType\": 7}")
file(WRITE lines.jsonl "[\"check\", \"pie.json\"]\n\n[\"build\", \"pie.json\", \"--svg=pie.svg\"]\n"
                       "{\"not\": \"a command\"}\n[\"batch\", \"lines.jsonl\"]\n[\"check\", \"bad.json\"]\n"
                       "[\"bulid\"]\n[\"default\", \"line\"]\n")
run(out batch lines.jsonl)
# One line a command, in their order (the output's lines hold brackets, which
# a CMake list would join: the whole output is matched at once).
set(_line "[^\n]*")
string(CONCAT _expected
    "^{\"exit\":0,\"stderr\":\"\",\"stdout\":\"{${_line}checked${_line}failed[^0-9]+0[^0-9]${_line}\n"
    "{\"exit\":0,\"stderr\":\"\",\"stdout\":\"{${_line}svg[^a-z]+pie\\.svg${_line}\n"
    "{\"exit\":2,\"stderr\":\"kg-engine: a line of a batch is a JSON array${_line}\n"
    "{\"exit\":2,\"stderr\":\"kg-engine: a batch does not run another batch${_line}\n"
    "{\"exit\":1,\"stderr\":\"chartType takes string${_line}\n"
    "{\"exit\":2,\"stderr\":\"kg-engine: unknown command 'bulid'; nearest: build${_line}\n"
    "{\"exit\":0,\"stderr\":\"\",\"stdout\":\"{${_line}chartType[^a-z]+line[^a-z]${_line}\n$")
if(NOT out MATCHES "${_expected}")
  string(SUBSTRING "${out}" 0 3000 out)
  message(FATAL_ERROR "batch printed other lines than its commands' ('${_expected}'):\n${out}")
endif()
if(NOT EXISTS pie.svg)
  message(FATAL_ERROR "the batch's build wrote no pie.svg")
endif()
expect_run(ARGS batch EXIT 2 STDERR "batch takes FILE")
expect_run(ARGS batch missing.jsonl EXIT 1 STDERR "missing.jsonl")
