"""A Calc helper killed outright (as a time-out kills it, with no chance to
clean up) does not leave its office running, nor the office's profile, its
pipe files or the run's temporary folder: calc_office_watch.py, outside the
helper's process tree, takes them away."""
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
from calc_office_watch import group_processes  # noqa: E402

# Starts an office, says what it started, and waits to be killed.
HELPER = """
import sys
sys.path.insert(0, sys.argv[1])
import calc_bridge
office, ctx = calc_bridge.connect()
print(office.pid, office.kg_profile, " ".join(sorted(office.kg_sockets)), flush=True)
sys.stdin.read()
"""


def eventually(condition, what, limit=120):
    end = time.monotonic() + limit
    while not condition():
        if time.monotonic() > end:
            sys.exit("still there: " + what)
        time.sleep(0.1)


def main():
    run = tempfile.mkdtemp(prefix="kg-calc-watch-test-")
    helper = subprocess.Popen(["/usr/bin/python3", "-c", HELPER, SCRIPTS], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, TMPDIR=run, KG_CALC_RUN_FOLDER=run))
    fields = helper.stdout.readline().split()
    if len(fields) < 2:
        helper.kill()
        sys.exit("the helper started no office (exit %s)" % helper.wait())
    office, profile, sockets = int(fields[0]), fields[1], fields[2:]
    if not profile.startswith(run) or not sockets or not group_processes(office):
        sys.exit("unexpected office %d, profile %s, pipes %s" % (office, profile, sockets))
    helper.send_signal(signal.SIGKILL)
    helper.wait()
    # The launcher leads the group; soffice.bin, its child, is in it too.
    eventually(lambda: not group_processes(office), "a process of the office's group %d" % office)
    eventually(lambda: not os.path.exists(run), "the run's folder " + run)
    for path in sockets:
        eventually(lambda: not (os.path.lexists(path) and stat.S_ISSOCK(os.lstat(path).st_mode)),
                   "the office's pipe " + path)


if __name__ == "__main__":
    main()
