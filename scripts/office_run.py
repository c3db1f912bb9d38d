"""Runs one headless LibreOffice command (a conversion) on a profile of its
own within a time limit, and takes away what the office leaves however the
run ends.

    office_run.py SECONDS SOFFICE ARG...

runs SOFFICE -env:UserInstallation=file://PROFILE ARG... and exits with the
office's exit code, or 124 when the time ran out (the office killed). The
profile is a new folder "kg-soffice-*" in the temporary folder ($TMPDIR,
else /tmp) and holds the office's own temporary folder. The office runs in a
process group of its own: the launcher starts soffice.bin as its child, and
the whole group is ended. The files of the office's pipes (in /tmp whatever
TMPDIR says) are noted while it runs; each noted one is named on standard
error ("office_run: pipe PATH").

This program removes the profile and the pipes' files when the office has
ended. When it is killed itself (a CTest time-out kills the whole process
tree, with no chance to clean up), calc_office_watch.py, which it starts
outside its tree before the office, ends the office and takes them away."""
import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def load_watch():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_office_watch.py")
    spec = importlib.util.spec_from_file_location("calc_office_watch", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: office_run.py SECONDS SOFFICE ARG...")
    seconds = float(argv[1])
    command = argv[2:]
    watch_module = load_watch()
    profile = tempfile.mkdtemp(prefix="kg-soffice-")
    office_temp = os.path.join(profile, "tmp")
    os.mkdir(office_temp)

    reading, watch = os.pipe()
    watcher = subprocess.Popen([sys.executable, watch_module.__file__], stdin=reading,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(reading)
    # The watcher has left this process's tree once its first process ends.
    watcher.wait()

    def tell(line):
        try:
            os.write(watch, (line + "\n").encode())
        except OSError:
            pass

    tell("folder " + profile)
    office = subprocess.Popen([command[0], "-env:UserInstallation=file://" + profile] + command[1:],
                              start_new_session=True, env=dict(os.environ, TMPDIR=office_temp))
    tell("office %d %s" % (office.pid, profile))
    sockets = set()
    deadline = time.monotonic() + seconds
    code = None
    while code is None:
        for path in sorted(watch_module.listening_pipes(office.pid) - sockets):
            sockets.add(path)
            tell("socket %d %s" % (office.pid, path))
            print("office_run: pipe " + path, file=sys.stderr, flush=True)
        if time.monotonic() > deadline:
            break
        try:
            code = office.wait(timeout=0.05)
        except subprocess.TimeoutExpired:
            pass

    # What is left of the group goes (all of it, when the time ran out), then
    # its folder and pipes.
    try:
        os.killpg(office.pid, signal.SIGKILL)
    except OSError:
        pass
    if code is None:
        office.wait()
    end = time.monotonic() + 30
    while watch_module.group_processes(office.pid, profile) and time.monotonic() < end:
        time.sleep(0.05)
    shutil.rmtree(profile, ignore_errors=True)
    watch_module.remove_sockets(sockets)
    tell("ended %d" % office.pid)
    tell("done")
    if code is None:
        print("office_run: the office was ended after %g s" % seconds, file=sys.stderr)
        return 124
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main(sys.argv))
