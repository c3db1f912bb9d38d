"""The offices a test run's Calc scripts share (calc_shared_offices.py):
a script that leaves a document open in one fails, naming it; one that was
killed while it held an office leaves that office to nobody (the next
script starts its own); and the keeper ends its offices and takes its
folder away when the process that started it is killed."""
import os
import subprocess
import sys
import tempfile
import time

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
from calc_office_watch import group_processes  # noqa: E402

# Takes an office and does what argv[2] says: "leave" a new book open and
# end, "die" holding the office, or "say" whether the office is shared.
SCRIPT = """
import os, signal, sys
sys.path.insert(0, sys.argv[1])
import calc_bridge
office, ctx = calc_bridge.connect()
print("shared" if calc_bridge.is_shared(office) else "own", flush=True)
if sys.argv[2] == "leave":
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (calc_bridge.prop("Hidden", True),))
elif sys.argv[2] == "die":
    os.kill(os.getpid(), signal.SIGKILL)
calc_bridge.end_office(office)
"""


def eventually(condition, what, limit=120):
    """Waits until `condition()` holds; fails naming `what` after `limit`
    seconds (only on a machine that stopped)."""
    end = time.monotonic() + limit
    while not condition():
        if time.monotonic() > end:
            sys.exit("still there: " + what)
        time.sleep(0.1)


def run(folder, what):
    return subprocess.run(["/usr/bin/python3", "-c", SCRIPT, SCRIPTS, what], capture_output=True, text=True,
                          env=dict(os.environ, KG_CALC_SHARED_OFFICES=folder))


def main():
    folder = os.path.join(tempfile.mkdtemp(prefix="kg-shared-offices-test-"), "offices")
    # The keeper watches the shell, which becomes a sleeper once it started.
    starter = subprocess.Popen(["/bin/sh", "-c", '/usr/bin/python3 "$0" start "$1" 1 && exec sleep 600',
                                os.path.join(SCRIPTS, "calc_shared_offices.py"), folder])
    office_file = os.path.join(folder, "0.office")
    eventually(lambda: os.path.exists(office_file) or starter.poll() is not None, "no shared office", 120)
    if not os.path.exists(office_file):
        sys.exit("no shared office started")
    with open(office_file) as f:
        office = int(f.read().split()[0])

    left = run(folder, "leave")
    if left.returncode == 0 or not left.stdout.startswith("shared") or "Untitled" not in left.stderr:
        sys.exit("a book left open in the shared office went unnoticed: %r %r" % (left.stdout, left.stderr))
    if run(folder, "say").stdout.strip() != "shared":
        sys.exit("the office was not taken again after its documents were closed")

    if run(folder, "die").returncode == 0:
        sys.exit("the killed script ended normally")
    after = run(folder, "say")
    if after.returncode != 0 or after.stdout.strip() != "own":
        sys.exit("an office a killed script held was taken again: %r %r" % (after.stdout, after.stderr))

    starter.kill()
    starter.wait()
    eventually(lambda: not group_processes(office), "the shared office %d" % office)
    eventually(lambda: not os.path.exists(folder), folder)
    os.rmdir(os.path.dirname(folder))


if __name__ == "__main__":
    main()
