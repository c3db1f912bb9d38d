"""A conversion through office_run.py leaves no office running, nor its
profile or its pipe files: when office_run.py is killed outright (as a CTest
time-out kills the whole process tree, with no chance to clean up) and when
its own time limit ends the office (exit 124)."""
import glob
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_office_watch_test import eventually  # noqa: E402


def office_processes(profile):
    """The live processes whose command line names the profile."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                if profile.encode() not in f.read():
                    continue
            with open("/proc/%s/stat" % entry) as f:
                if f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X"):
                    found.append(int(entry))
        except (OSError, IndexError):
            continue
    return found


def is_socket(path):
    return os.path.lexists(path) and stat.S_ISSOCK(os.lstat(path).st_mode)


def start(run, seconds):
    """office_run.py converting a book that takes the office seconds."""
    book = os.path.join(run, "big.csv")
    if not os.path.exists(book):
        with open(book, "w") as f:
            for i in range(300000):
                f.write("%d,%d,text %d\n" % (i, 2 * i, i))
    return subprocess.Popen(
        ["/usr/bin/python3", os.path.join(SCRIPTS, "office_run.py"), str(seconds), "soffice", "--headless",
         "--norestore", "--convert-to", "xlsx", "--outdir", os.path.join(run, "out"), book],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=dict(os.environ, TMPDIR=run))


def pipes_named(lines):
    return [line.split(" ", 2)[2].strip() for line in lines if line.startswith("office_run: pipe ")]


def nothing_left(run, pipes):
    """No office on a profile in `run`, no profile there, none of the pipes."""
    eventually(lambda: not office_processes(run), "a process of an office on a profile in " + run)
    eventually(lambda: not glob.glob(os.path.join(run, "kg-soffice-*")), "a profile in " + run)
    for pipe in pipes:
        eventually(lambda: not is_socket(pipe), "the office's pipe " + pipe)


def main():
    run = tempfile.mkdtemp(prefix="kg-office-run-test-")
    try:
        # Killed outright while the office converts, once it listens on its pipe.
        runner = start(run, 600)
        pipes = []
        for line in runner.stderr:
            pipes = pipes_named([line])
            if pipes:
                break
        if not pipes or not office_processes(run):
            runner.kill()
            sys.exit("no office started (exit %s)" % runner.wait())
        runner.send_signal(signal.SIGKILL)
        runner.wait()
        nothing_left(run, pipes)

        # Its own limit ends the office, and the exit code says so.
        runner = start(run, 0.5)
        lines = runner.stderr.readlines()
        code = runner.wait()
        if code != 124:
            sys.exit("a run past its time limit ended with %d, not 124: %s" % (code, "".join(lines)))
        nothing_left(run, pipes_named(lines))
    finally:
        shutil.rmtree(run, ignore_errors=True)


if __name__ == "__main__":
    main()
