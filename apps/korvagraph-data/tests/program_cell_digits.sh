#!/usr/bin/env bash
# Numbers in columns of the default 64 pixels in the real program (SDL's
# dummy video driver, driven through the control channel): eight digits of
# Calibri 11 show whole, in General and in a fixed format, as spreadsheet
# packages show them and as the exported PDF prints them (the window showed
# "1.2E+07" and "#######" where the page printed the digits). The
# screenshot is compared with its reviewed picture; KG_UPDATE_GOLDEN=1
# writes it over the picture instead (review it before committing).
set -euo pipefail
program=$1 client=$2 compare=$3 golden=$4
. "$(dirname "$0")/control_session.sh"

start_program

# Rows of 8-digit numbers across A:J; F:J in the format "0".
rows=$(/usr/bin/python3 -c '
print(",".join("[" + ",".join(str(12345678 + 1111 * (r * 10 + c)) for c in range(10)) + "]" for r in range(30)))')
run range.setValues "{\"range\":\"A1:J30\",\"values\":[$rows]}"
run home.numberFormat '{"range":"F1:J30","code":"0"}'
run selection.set '{"range":"L32"}'
shot grid_eight_digits "$golden"

# The printout shows the same digits.
run file.exportPdf "{\"path\":\"$work/digits.pdf\"}"
pdftotext "$work/digits.pdf" - | tr -s ' ' '\n' >"$work/digits.txt"
for number in 12345678 12677867; do  # A1 and J30
    holds -x "$number" <"$work/digits.txt" || fail "the PDF lacks $number: $(head -5 "$work/digits.txt")"
done
holds '[#E]' <"$work/digits.txt" && fail "the PDF cuts a number: $(grep -m3 '[#E]' "$work/digits.txt")"
echo ok
