#!/usr/bin/env bash
# Starts the real program under SDL's dummy video driver on a workbook, waits
# for its first painted frame, closes it as the window system would (SDL
# turns SIGTERM into a quit request), and checks the log, the settings files
# and a second start that reads them back.
set -euo pipefail
program=$1
book=$2
. "$(dirname "$0")/work_folder.sh"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state CELLFORGE_LOG=info LANG=C.UTF-8
unset APPDATA CELLFORGE_NO_PREFS LC_ALL LC_MESSAGES || true
cfg=$XDG_CONFIG_HOME/CellForge
log=$XDG_STATE_HOME/CellForge/logs/cellforge.log
fail() { echo "FAIL: $*"; [ -f "$log" ] && sed 's/^/  log: /' "$log"; exit 1; }

# Runs the program until it has painted, then asks it to close.
run_until_painted() {
    # Emptied here, before the start: the program's own redirection happens in
    # the background, and the wait below must not read the last run's lines.
    : >"$work/err.txt"
    "$program" "$@" >"$work/out.txt" 2>"$work/err.txt" &
    local pid=$! end=$((SECONDS + 90))
    # Until it has painted or ended; the time only guards against a hang (a
    # loaded machine takes many seconds for the sanitized program's start).
    # The run's own standard error: the log file may still be the last run's.
    until grep -q "first frame painted" "$work/err.txt" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do
        ((SECONDS < end)) || break
        sleep 0.05
    done
    kill -TERM $pid 2>/dev/null || true
    local rc=0
    wait $pid || rc=$?
    grep -q "first frame painted" "$work/err.txt" || fail "no painted frame (exit $rc): $(cat "$work/err.txt")"
    [ $rc -eq 0 ] || fail "exit code $rc: $(grep -v "^    #" "$work/err.txt" | head -20)"
}

# 1. The version line opens nothing.
[ "$("$program" -V book.xlsx)" = "korvagraph-data 0.10.0" ] || fail "version line"
[ ! -e "$cfg" ] || fail "--version wrote settings"
"$program" --help book.xlsx | grep -c "^usage: korvagraph-data \[BOOK...\]" >/dev/null || fail "--help"
[ ! -e "$cfg" ] || fail "--help wrote settings"

# 2. A first start on a Calc-made workbook, with a broken ui.json.
mkdir -p "$cfg"
printf '{"dark": "yes"}' >"$cfg/ui.json"
run_until_painted "$book"
grep -q "ui.json: .*the defaults are used" "$log" || fail "broken ui.json not reported"
grep -q "started: window 1440x900, theme light, language en, 1 workbook(s) open, 1 recent" "$log" || fail "first start state"
grep -q '"recent": \[' "$cfg/ui.json" || fail "ui.json not rewritten"
grep -q "calc_sheet_features.xlsx" "$cfg/ui.json" || fail "the opened book is not recent"
grep -q '"defaultFontSize": 11.0' "$cfg/prefs.json" || fail "prefs.json"
[ -f "$cfg/window.json" ] || fail "window.json"
# Each file is its record as serialized: nothing after the closing brace.
for f in ui.json prefs.json window.json; do
    [ "$(tail -c 1 "$cfg/$f" | od -An -c | tr -d ' ')" = "}" ] || fail "$f does not end at its closing brace"
done

# 3. A second start reads them back: dark theme, a window size, the recent list.
sed -i 's/"dark": false/"dark": true/' "$cfg/ui.json"
printf '{"width": 1000, "height": 700}' >"$cfg/window.json"
run_until_painted
grep -q "started: window 1000x700, theme dark, language en, 1 workbook(s) open, 1 recent" "$log" || fail "second start state"
grep -q '"dark": true' "$cfg/ui.json" || fail "dark not kept"
[ -f "$XDG_STATE_HOME/CellForge/logs/cellforge.1.log" ] || fail "the previous log is not kept"
# A start that changes nothing leaves the settings files as they are (not
# written again); the one above, which changed them, saved them.
held=$(stat -c '%i %Y' "$cfg/ui.json" "$cfg/prefs.json" "$cfg/window.json")
run_until_painted
[ "$(stat -c '%i %Y' "$cfg/ui.json" "$cfg/prefs.json" "$cfg/window.json")" = "$held" ] || fail "unchanged settings written again"
grep -q '"width": 1000' "$cfg/window.json" || fail "window size not kept"

# 4. A settings folder that cannot be made is reported and stops nothing.
rm -rf "$cfg" && printf 'not a folder' >"$cfg"
run_until_painted
grep -q "settings not saved" "$log" || fail "unwritable settings folder not reported"
rm -f "$cfg"

# 5. CELLFORGE_NO_PREFS: no log file, no settings read or written.
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
CELLFORGE_NO_PREFS='' KORVAGRAPH_DATA_FIRST_FRAME_TIME=1 KORVAGRAPH_DATA_SCREENSHOT=$work/shot.png "$program" --sample \
    >"$work/out.txt" 2>/dev/null || fail "no-prefs start"
[ -f "$work/shot.png" ] || fail "no screenshot"
grep -Eq '^first frame painted at [0-9]+ ns$' "$work/out.txt" || fail "no first frame time: $(cat "$work/out.txt")"
[ ! -e "$XDG_STATE_HOME" ] && [ ! -e "$XDG_CONFIG_HOME" ] || fail "CELLFORGE_NO_PREFS wrote files"

# 6. The interface language: the operating system's (LANG), then ui.json's,
# then --lang over both; an unknown --lang code is reported and changes nothing.
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
(export LANG=de_DE.UTF-8; run_until_painted)
grep -q "started: window .*, language de, " "$work/err.txt" || fail "LANG=de_DE.UTF-8 did not start in German"
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
run_until_painted --lang de
grep -q "started: window .*, language de, " "$work/err.txt" || fail "--lang de did not start in German"
sed -i 's/"language": "de"/"language": "ko"/' "$cfg/ui.json"
(export LANG=de_DE.UTF-8; run_until_painted)
grep -q "started: window .*, language ko, " "$work/err.txt" || fail "ui.json's language does not replace the system's"
run_until_painted --lang ru
grep -q "started: window .*, language ru, " "$work/err.txt" || fail "--lang does not replace ui.json's language"
run_until_painted --lang xx
grep -q -- "--lang xx: not one of the interface languages" "$work/err.txt" || fail "unknown --lang not reported"
# Without settings files the window starts in English whatever the system's
# language; --lang still chooses.
(export LANG=de_DE.UTF-8 CELLFORGE_NO_PREFS=; run_until_painted)
grep -q "started: window .*, language en, " "$work/err.txt" || fail "CELLFORGE_NO_PREFS did not start in English"
(export LANG=de_DE.UTF-8 CELLFORGE_NO_PREFS=; run_until_painted --lang fr)
grep -q "started: window .*, language fr, " "$work/err.txt" || fail "--lang lost under CELLFORGE_NO_PREFS"

# 7. The PowerPoint-host mode without the add-in's pipes: logged, exit 0,
# no window.
"$program" --pptx-host '\\.\pipe\kg-none-here' >"$work/host.out" 2>&1 || fail "--pptx-host without pipes: exit $?"
grep -q "cannot open the add-in's pipes .*kg-none-here" "$work/host.out" || fail "--pptx-host without pipes not logged"
# 8. A failure nothing catches, on a thread of its own, ends the program
# through its fault hook: logged at ERROR (the log file holds it too) with
# the thread, what failed, where, and the backtrace; with the log taking no
# ERROR records, the same on standard error after "cellforge: ".
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
rc=0; KORVAGRAPH_DATA_FAULT_TEST=fault-test "$program" >"$work/out.txt" 2>"$work/err.txt" || rc=$?
[ $rc -eq 134 ] || fail "a failed thread ended the program with $rc: $(head -5 "$work/err.txt")"
reported='internal error: std::logic_error: a failure the fault test asked for (in thread fault-test, at .*korvagraph-data'
grep -q "ERROR \[fault-test\] korvagraph_data: $reported" "$log" || fail "the failure is not in the log"
grep -A1 "^backtrace:" "$log" | grep -q "^  .*korvagraph-data" || fail "the log has no backtrace"
rc=0; CELLFORGE_LOG=off KORVAGRAPH_DATA_FAULT_TEST=fault-test "$program" >"$work/out.txt" 2>"$work/err.txt" || rc=$?
[ $rc -eq 134 ] && grep -q "^cellforge: $reported" "$work/err.txt" || fail "with the log off: $rc $(head -3 "$work/err.txt")"

# 9. `--sample` takes the next argument as the sample's name, whatever it
# is: "--data-sheet" after it is that name (no such sample: logged), not the
# option, and the window starts with its untitled book.
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
run_until_painted --sample --data-sheet
grep -q "WARN .*sample --data-sheet: " "$work/err.txt" || fail "--sample did not take the next argument as its name"
echo "korvagraph-data start: all checks passed"
