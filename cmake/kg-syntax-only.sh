#!/bin/sh
# Compiler launcher of a compile check: runs the compile command with
# -fsyntax-only, so the file is parsed and checked (templates it uses
# instantiated) but no code is made, and leaves an empty object file for the
# build tool. The dependency file is still written, so a header change
# checks the file again.
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then out=$arg; fi
  prev=$arg
done
"$@" -fsyntax-only || exit $?
if [ -n "$out" ]; then : > "$out"; fi
