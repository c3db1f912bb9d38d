"""The offices a test run's Calc entries share, so that each entry does not
pay an office's start and end (most of what a small one costs).

    calc_shared_offices.py start FOLDER COUNT   (a CTest fixture's setup)
    calc_shared_offices.py stop FOLDER          (its cleanup)

`start` leaves a keeper behind, outside its caller's process tree, that
starts COUNT offices through calc_bridge (each on a fresh profile of its
own, under the bridge's office watch) and writes FOLDER/N.office ("PID
PIPE-NAME") for each as soon as it answers; it returns once the first
answers. A script of the run (KG_CALC_SHARED_OFFICES=FOLDER) takes a free
one, locked for itself alone, and gives it back with every document it
opened closed (calc_bridge.connect and end_office); with none free it
waits for the next while the keeper is still starting them (FOLDER/starting
names the keeper then), and otherwise starts its own, as a script run alone
does. The keeper ends its offices
and takes FOLDER away at `stop`, or when the process that ran `start`
(CTest) is gone: a killed test run leaves no office running. A killed
keeper leaves none either: the bridge's watcher ends its offices."""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_bridge  # noqa: E402
from calc_office_watch import start_time as _start_time  # noqa: E402

STARTING = calc_bridge.SHARED_OFFICES_STARTING


def _keep(folder, count, caller, caller_start, ready):
    """The keeper: starts the offices, tells `ready` (a pipe) after the
    first, and holds them until told to stop or the caller is gone."""
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    offices = []
    starting = os.path.join(folder, STARTING)
    with open(starting + ".new", "w") as f:
        f.write("%d %s\n" % (os.getpid(), _start_time(os.getpid())))
    os.replace(starting + ".new", starting)
    try:
        for n in range(count):
            if stopping or _start_time(caller) != caller_start:
                break
            office, ctx = calc_bridge.connect(shared=False)
            offices.append(office)
            pipe = office.args[-1].split("name=", 1)[1].split(";", 1)[0]
            path = os.path.join(folder, "%d.office" % n)
            with open(path + ".new", "w") as f:
                f.write("%d %s\n" % (office.pid, pipe))
            os.replace(path + ".new", path)
            if ready is not None:
                os.write(ready, b"ready\n")
                os.close(ready)
                ready = None
        os.remove(starting)
        while not stopping and _start_time(caller) == caller_start:
            time.sleep(0.5)
    finally:
        for name in os.listdir(folder):
            if name.endswith(".office") or name == STARTING:
                os.remove(os.path.join(folder, name))
        for office in offices:
            calc_bridge.end_office(office)
        # A keeper that started no office keeps its log for `start` to name.
        if offices:
            import shutil
            shutil.rmtree(folder, ignore_errors=True)


def start(folder, count, watched):
    """Starts the keeper, which holds its offices while `watched` (the
    process that runs this one: CTest) lives."""
    import shutil
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    watched_start = _start_time(watched)
    reading, writing = os.pipe()
    if os.fork() == 0:
        os.close(reading)
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        # Nothing of CTest's output pipes held: it waits for them to close.
        null = os.open(os.devnull, os.O_RDWR)
        log = os.open(os.path.join(folder, "keeper.log"), os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
        os.dup2(null, 0)
        os.dup2(null, 1)
        os.dup2(log, 2)
        with open(os.path.join(folder, "keeper.pid"), "w") as f:
            f.write("%d\n" % os.getpid())
        try:
            _keep(folder, count, watched, watched_start, writing)
        finally:
            os._exit(0)
    os.close(writing)
    os.wait()
    answer = os.read(reading, 64)
    if answer != b"ready\n":
        # Not a failure of the run: each script then starts its own office.
        log = os.path.join(folder, "keeper.log")
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                told = f.read()
        except OSError:
            told = ""
        print("no shared office started; each script starts its own\n" + told, file=sys.stderr)


def stop(folder):
    try:
        with open(os.path.join(folder, "keeper.pid")) as f:
            pid = int(f.read())
    except (OSError, ValueError):
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    # The keeper ends its offices, then itself.
    while _start_time(pid) is not None:
        time.sleep(0.05)
    import shutil
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "start":
        start(sys.argv[2], int(sys.argv[3]), os.getppid())
    elif len(sys.argv) == 3 and sys.argv[1] == "stop":
        stop(sys.argv[2])
    else:
        sys.exit(__doc__)
