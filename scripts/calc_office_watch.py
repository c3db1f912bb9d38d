"""Takes away what a Calc helper's offices leave when the helper is killed.

calc_bridge starts this once, before its first office, with the read end of
a pipe as standard input, and tells it line by line what it starts:

    office PID PROFILE   an office whose launcher is PID (its group's id),
                         with its private profile folder
    socket PID PATH      a file of one of that office's pipes
    ended PID            the helper ended that office and took its files away
    folder PATH          a folder to take away too (the run's own temporary
                         folder, when the caller names one)
    done                 the helper is ending normally, having ended its
                         offices and with a caller that removes the folders

The watcher leaves the helper's process tree at once (a double fork), so
that a time-out which kills the whole tree (CTest's, or execute_process's
TIMEOUT) does not kill it too. When the pipe closes (the helper ended, was
killed or left by os._exit), the watcher kills what is left of each office
not ended, waits for its processes to go, and removes its profile and its
pipes' files, and, unless the helper said "done", the folders named."""
import os
import shutil
import signal
import stat
import sys
import time


def start_time(pid):
    """The start of process `pid` (its clock ticks since boot), so that a
    number the system has given to another process is not taken for it;
    None once it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[19]
    except (OSError, IndexError):
        return None


def group_processes(group, naming=None):
    """The live processes of the process group `group` (a zombie, a killed
    process not yet waited for, is gone already); with `naming`, only those
    whose command line holds it, so that a group id the system has since
    given to another process is left alone."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if naming is not None:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if naming.encode() not in f.read():
                        continue
        except (OSError, IndexError):
            continue
        if len(fields) > 2 and fields[2] == str(group) and fields[0] not in ("Z", "X"):
            found.append(int(entry))
    return found


def listening_pipes(group):
    """The files of the pipes of an office whose launcher leads the process
    group `group` (OSL_PIPE_*, in /tmp whatever TMPDIR says): the paths of
    the Unix sockets its processes hold."""
    inodes = set()
    for pid in group_processes(group):
        try:
            fds = os.listdir("/proc/%d/fd" % pid)
        except OSError:
            continue
        for fd in fds:
            try:
                target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[len("socket:["):-1])
    paths = set()
    if not inodes:
        return paths
    try:
        with open("/proc/net/unix") as f:
            next(f, None)
            for line in f:
                fields = line.split()
                if len(fields) >= 8 and fields[6] in inodes and os.path.basename(fields[7]).startswith("OSL_PIPE_"):
                    paths.add(fields[7])
    except OSError:
        pass
    return paths


def remove_sockets(paths):
    """Removes the files of an ended office's pipes (what is still a socket
    there)."""
    for path in paths:
        try:
            if stat.S_ISSOCK(os.lstat(path).st_mode):
                os.unlink(path)
        except OSError:
            pass


def _take_away(offices, folders):
    for group, office in offices.items():
        deadline = time.monotonic() + 30
        while True:
            members = group_processes(group, office["profile"])
            if not members or time.monotonic() > deadline:
                break
            for pid in members:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            time.sleep(0.1)
        shutil.rmtree(office["profile"], ignore_errors=True)
        remove_sockets(office["sockets"])
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    # Out of the helper's tree: the first child ends at once (the helper
    # waits for it), the second is nobody's child but init's.
    if os.fork() != 0:
        os._exit(0)
    os.setsid()
    if os.fork() != 0:
        os._exit(0)
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    offices = {}
    folders = []
    for line in sys.stdin:
        kind, _, rest = line.rstrip("\n").partition(" ")
        if kind == "done":
            # An office the helper failed to end still goes.
            folders = []
            break
        if kind == "office":
            group, _, profile = rest.partition(" ")
            offices[int(group)] = {"profile": profile, "sockets": set()}
        elif kind == "socket":
            group, _, path = rest.partition(" ")
            if int(group) in offices:
                offices[int(group)]["sockets"].add(path)
        elif kind == "ended":
            offices.pop(int(rest), None)
        elif kind == "folder":
            folders.append(rest)
    _take_away(offices, folders)


if __name__ == "__main__":
    main()
