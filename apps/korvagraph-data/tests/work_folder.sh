# shellcheck shell=bash
# Sourced by the scripts that run the real program: sets `work`, the
# script's work folder, and `kept_folder`, where files kept for a look
# after a failure go. Under CTest each test names its own folder in the
# build tree (KG_TEST_WORK); it is emptied here first, since a run ended by
# its time limit (SIGKILL) never reaches its exit trap, and what that run
# left (the program's settings, an office profile, books) goes with the next
# one instead of piling up in /tmp. Run by hand, a fresh temporary folder.
if [ -n "${KG_TEST_WORK:-}" ]; then
    case $KG_TEST_WORK in
    /?*/?*/?*) ;;
    *) echo "KG_TEST_WORK must be an absolute path at least three folders deep: '$KG_TEST_WORK'" >&2; exit 1 ;;
    esac
    work=$KG_TEST_WORK
    rm -rf "$work"
    mkdir -p "$work"
    kept_folder=$(dirname "$work")/kept
else
    work=$(mktemp -d)
    kept_folder=${TMPDIR:-/tmp}
fi
