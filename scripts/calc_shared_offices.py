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
does. An office
that dies meanwhile (its process gone, or nothing listening on its pipe)
the keeper replaces in its slot, FOLDER/starting written again while the
new one starts. The keeper ends its offices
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


def _pipe_of(office):
    return office.args[-1].split("name=", 1)[1].split(";", 1)[0]


def _dead(office):
    """Whether a shared office is gone: its launcher ended (soffice.bin
    crashed or was killed, say by a script's watchdog) or the file of its
    pipe taken away, so that nothing reaches it."""
    pipe_file = "/tmp/OSL_PIPE_%d_%s" % (os.getuid(), _pipe_of(office))
    return office.poll() is not None or not os.path.exists(pipe_file)


def _publish(folder, n, office):
    """Writes FOLDER/N.office for `office`. In place of a dead one, the
    old file is locked first, so that no script still holding the dead
    office (it ends soon, its calls failing) has its slot taken from under
    it, and the mark a script killed while it held the slot left is taken
    away: the new office never served that script."""
    import fcntl
    path = os.path.join(folder, "%d.office" % n)
    old = None
    try:
        old = open(path)
    except FileNotFoundError:
        pass
    try:
        if old is not None:
            fcntl.flock(old, fcntl.LOCK_EX)
            try:
                os.remove(path + ".in-use")
            except FileNotFoundError:
                pass
        with open(path + ".new", "w") as f:
            f.write("%d %s\n" % (office.pid, _pipe_of(office)))
        os.replace(path + ".new", path)
    finally:
        if old is not None:
            old.close()


def _mark_starting(folder):
    starting = os.path.join(folder, STARTING)
    with open(starting + ".new", "w") as f:
        f.write("%d %s\n" % (os.getpid(), _start_time(os.getpid())))
    os.replace(starting + ".new", starting)


def _keep(folder, count, caller, caller_start, ready):
    """The keeper: starts the offices, tells `ready` (a pipe) after the
    first, and holds them until told to stop or the caller is gone. An
    office that dies meanwhile is replaced in its slot, with FOLDER/starting
    written while the new one starts, so that a script finding none free
    waits for it rather than starting its own."""
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    offices = {}

    def going_on():
        return not stopping and _start_time(caller) == caller_start

    _mark_starting(folder)
    try:
        for n in range(count):
            if not going_on():
                break
            offices[n], ctx = calc_bridge.connect(shared=False)
            _publish(folder, n, offices[n])
            if ready is not None:
                os.write(ready, b"ready\n")
                os.close(ready)
                ready = None
        os.remove(os.path.join(folder, STARTING))
        while going_on():
            dead = [n for n, office in offices.items() if _dead(office)]
            if not dead:
                time.sleep(0.5)
                continue
            _mark_starting(folder)
            for n in dead:
                print("the shared office %d.office (%d) is gone: starting another" % (n, offices[n].pid),
                      file=sys.stderr, flush=True)
                gone = offices.pop(n)
                calc_bridge.kill_office(gone)
                gone.wait()
                if not going_on():
                    break
                try:
                    offices[n], ctx = calc_bridge.connect(shared=False)
                except SystemExit as failed:
                    # The run goes on with one office fewer.
                    print("no office in its place: %s" % failed, file=sys.stderr, flush=True)
                    os.remove(os.path.join(folder, "%d.office" % n))
                    continue
                _publish(folder, n, offices[n])
            os.remove(os.path.join(folder, STARTING))
    finally:
        for name in os.listdir(folder):
            if name.endswith(".office") or name == STARTING:
                os.remove(os.path.join(folder, name))
        for office in offices.values():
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
