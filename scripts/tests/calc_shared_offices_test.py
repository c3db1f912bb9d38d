"""The offices a test run's Calc scripts share (calc_shared_offices.py):
a script that leaves a document open in one fails, naming it; one that
finds none free while the keeper is still starting them waits for the next;
one that was killed while it held an office leaves that office to nobody
(the next script starts its own); an office that dies is replaced in its
slot, and the next script takes the new one; and the keeper ends its
offices and takes its folder away when the process that started it is
killed."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
from calc_office_watch import group_processes  # noqa: E402

# Takes an office and does what argv[2] says: "leave" a new book open and
# end, "die" holding the office, "crash" the office (killed) and then call
# it, or "say" whether the office is shared.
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
elif sys.argv[2] == "crash":
    for pid in calc_bridge._group_processes(office):
        os.kill(pid, signal.SIGKILL)
    ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx).getComponents()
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


def waits_for_a_starting_office(office_file):
    """A script run against a folder whose keeper (this process) is still
    starting offices and has none yet says it waits; given the office of
    `office_file` then, it takes that one."""
    folder = tempfile.mkdtemp(prefix="kg-shared-offices-starting-")
    with open("/proc/self/stat") as f:
        started = f.read().rsplit(")", 1)[1].split()[19]
    with open(os.path.join(folder, "starting"), "w") as f:
        f.write("%d %s\n" % (os.getpid(), started))
    script = subprocess.Popen(["/usr/bin/python3", "-c", SCRIPT, SCRIPTS, "say"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=dict(os.environ, KG_CALC_SHARED_OFFICES=folder))
    told = []
    for line in script.stderr:
        told.append(line)
        if "waiting for one" in line:
            break
    else:
        script.wait()
        sys.exit("a script that found no office while more were starting did not wait: %r" % "".join(told))
    with open(office_file) as f:
        pid_and_pipe = f.read()
    with open(os.path.join(folder, "0.office.new"), "w") as f:
        f.write(pid_and_pipe)
    os.replace(os.path.join(folder, "0.office.new"), os.path.join(folder, "0.office"))
    os.remove(os.path.join(folder, "starting"))
    said = script.stdout.read().strip()
    told.append(script.stderr.read())
    if script.wait() != 0 or said != "shared":
        sys.exit("the waiting script did not take the office that came: %r %r" % (said, "".join(told)))
    shutil.rmtree(folder)


def taken_again(folder, dead, what):
    """The next script takes the office the keeper started in the place of
    `dead` (whose processes go); gives its process."""
    said = run(folder, "say")
    if said.returncode != 0 or said.stdout.strip() != "shared":
        sys.exit("%s was not replaced for the next script: %r %r" % (what, said.stdout, said.stderr))
    with open(os.path.join(folder, "0.office")) as f:
        office = int(f.read().split()[0])
    if office == dead or group_processes(dead):
        sys.exit("%s is still the shared office %d" % (what, dead))
    return office


def checks(folder, starter):
    """Each case against the keeper `starter` keeps in `folder`; gives the
    process of the shared office left at the end."""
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
    waits_for_a_starting_office(office_file)

    # An office that dies under a script is replaced in its slot, and the
    # next script takes the new one; the script says it may be run again.
    crashed = run(folder, "crash")
    if crashed.returncode != 3 or crashed.stdout.strip() != "shared":
        sys.exit("a script whose shared office died did not exit 3: %d %r %r" %
                 (crashed.returncode, crashed.stdout, crashed.stderr))
    office = taken_again(folder, office, "an office that died under a script")

    if run(folder, "die").returncode == 0:
        sys.exit("the killed script ended normally")
    after = run(folder, "say")
    if after.returncode != 0 or after.stdout.strip() != "own":
        sys.exit("an office a killed script held was taken again: %r %r" % (after.stdout, after.stderr))
    # Once that office dies too, its slot is trusted again with a new one.
    for pid in group_processes(office):
        os.kill(pid, signal.SIGKILL)
    office = taken_again(folder, office, "a killed script's office, then killed")
    return office


def main():
    folder = os.path.join(tempfile.mkdtemp(prefix="kg-shared-offices-test-"), "offices")
    # The keeper watches the shell, which becomes a sleeper once it started.
    starter = subprocess.Popen(["/bin/sh", "-c", '/usr/bin/python3 "$0" start "$1" 1 && exec sleep 600',
                                os.path.join(SCRIPTS, "calc_shared_offices.py"), folder])
    try:
        office = checks(folder, starter)
    except SystemExit:
        # A failed check still ends the keeper and its office.
        starter.kill()
        raise
    starter.kill()
    starter.wait()
    eventually(lambda: not group_processes(office), "the shared office %d" % office)
    eventually(lambda: not os.path.exists(folder), folder)
    os.rmdir(os.path.dirname(folder))


if __name__ == "__main__":
    main()
