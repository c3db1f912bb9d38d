"""LibreOffice's Python bridge for the scripts that make Calc reference
tables: a private headless soffice on a port, and UNO property values."""
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def load_script(name):
    """Another script of this folder as a module (the Calc helpers reuse
    each other's readers)."""
    import importlib.util
    import os
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".py")
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# The watcher of this script's offices, and the process and pipe helpers
# it shares with it.
_office_watch = load_script("calc_office_watch")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def fill_cells(sheet, cells):
    """Puts {"A1": content} into a sheet: a text starting with "=" as a
    formula, other texts as texts, numbers as values."""
    for ref, content in cells.items():
        cell = sheet.getCellRangeByName(ref)
        if isinstance(content, str) and content.startswith("="):
            cell.Formula = content
        elif isinstance(content, str):
            cell.String = content
        else:
            cell.Value = content


def put_bold_and_red(cell):
    """A text of two runs into a cell: "bold" bold, " red" in red."""
    text = cell.getText()
    cursor = text.createTextCursor()
    text.insertString(cursor, "bold", False)
    cursor.gotoStart(False)
    cursor.gotoEnd(True)
    cursor.CharWeight = 150.0
    cursor.gotoEnd(False)
    text.insertString(cursor, " red", False)
    cursor.goLeft(4, True)
    cursor.CharWeight = 100.0
    cursor.CharColor = 0xC00000


def connect(port=None, wait_seconds=120, starts=3, shared=True):
    """Starts soffice with a fresh profile; returns the process and the
    component context once it answers. In a test run that shares offices
    (KG_CALC_SHARED_OFFICES names their folder, scripts/calc_shared_offices.py
    keeps them) a script without a `port` (and not asked for an office of
    its own, `shared` false) takes a free one of them instead, for itself
    alone until `end_office`, and starts its own only when none is free
    and none is still starting. The office's temporary folder is
    one inside its profile, so that `end_office` (or the script's end, for
    a script that never calls it) takes away what the office left there
    with the profile. Without a `port` the office listens
    on a pipe of its own (a name no other run uses: two runs that picked the
    same port would reach each other's office); with one, on that TCP port.
    A first start makes the profile, which on a busy machine takes tens of
    seconds: it is given `wait_seconds`. An office that ends before
    answering (on a loaded machine it now and then aborts while it makes
    its profile) has done nothing yet: it is started afresh, `starts` times
    in all, and then fails."""
    if port is None and shared:
        taken = _take_shared_office()
        if taken is not None:
            return taken
    for start in range(starts):
        try:
            return _start_office(port, wait_seconds)
        except _EndedEarly as ended:
            _forget_office(ended.office)
            if start + 1 == starts:
                sys.exit("soffice ended (exit %d) before it answered, %d times" % (ended.returncode, starts))
            print("soffice ended (exit %d) before it answered; starting it again" % ended.returncode,
                  file=sys.stderr)


# The environment variable that names the folder of a test run's shared
# offices: one file N.office each ("PID PIPE-NAME"), locked (flock) by the
# script that holds the office.
SHARED_OFFICES = "KG_CALC_SHARED_OFFICES"
# The file of that folder that names its keeper ("PID START-TIME") while
# the keeper is still starting offices.
SHARED_OFFICES_STARTING = "starting"


class _SharedOffice:
    """One of a test run's shared offices, held by this script: its file
    stays locked until `end_office`, so no other script uses it meanwhile.
    It stands where `connect` gives a process (`pid`, `poll`)."""

    def __init__(self, pid, name, pipe, lock, desktop):
        self.pid = pid
        self.kg_name = name
        self.kg_pipe = pipe
        self.kg_lock = lock
        self.kg_desktop = desktop

    def poll(self):
        return None if _group_processes(self) else 0


def is_shared(office):
    """Whether `office` is one of the run's shared offices (given back by
    `end_office`, never ended by the script)."""
    return isinstance(office, _SharedOffice)


# The shared offices this script holds.
_held = []


def open_documents(desktop):
    """The documents open in the office of `desktop`, each with a name for
    a message."""
    found = []
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        doc = components.nextElement()
        url = getattr(doc, "URL", "") if hasattr(doc, "getURL") else ""
        found.append((doc, url or getattr(doc, "Title", "") or "an unnamed document"))
    return found


def _take_shared_office():
    """A free shared office that answers and has no document open (one a
    killed script left documents in is not trusted), locked for this
    script, with its context. With none free while the keeper is still
    starting offices, or is to replace one found dead, it waits for one
    (the next to answer, or one given back); None when there is none and
    none to come."""
    import os
    folder = os.environ.get(SHARED_OFFICES)
    if not folder:
        return None
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    distrusted = set()
    waiting = False
    # Until when a dead office's slot is waited for without `starting`.
    dead_until = None
    while True:
        dead = []
        taken = _take_free_office(folder, resolver, distrusted, dead)
        if taken is not None:
            return taken
        # A dead office's slot gets a new one while its keeper lives: the
        # keeper looks at its offices twice a second and writes `starting`
        # once it sees the death. One that does not is not waited for long.
        starting = _keeper_starting(folder)
        if starting or not dead:
            dead_until = None
        elif dead_until is None:
            dead_until = time.monotonic() + KEEPER_NOTICE_SECONDS
        if not starting and (dead_until is None or time.monotonic() > dead_until or not _keeper_alive(folder)):
            return None
        if not waiting:
            print("every shared office is taken while more are starting: waiting for one", file=sys.stderr)
            waiting = True
        time.sleep(0.05)


# How long a script waits for the keeper to see that an office died.
KEEPER_NOTICE_SECONDS = 10


def _keeper_alive(folder):
    import os
    try:
        with open(os.path.join(folder, "keeper.pid")) as f:
            pid = int(f.read())
    except (OSError, ValueError):
        return False
    return _office_watch.start_time(pid) is not None


def _keeper_starting(folder):
    """Whether the keeper of the shared offices in `folder` is alive and
    still starting offices."""
    import os
    try:
        with open(os.path.join(folder, SHARED_OFFICES_STARTING)) as f:
            pid, started = f.read().split()
    except (OSError, ValueError):
        return False
    return _office_watch.start_time(int(pid)) == started


def _take_free_office(folder, resolver, distrusted, dead):
    """One try of `_take_shared_office` over the offices in `folder`; an
    office found with documents open goes into `distrusted`, named once,
    and the name of one found gone into `dead`. One whose process lives
    but whose pipe refuses is killed, so that its keeper replaces it."""
    import atexit
    import fcntl
    import os
    from com.sun.star.connection import NoConnectException
    try:
        names = sorted(n for n in os.listdir(folder) if n.endswith(".office") and n not in distrusted)
    except OSError:
        return None
    for name in names:
        try:
            lock = open(os.path.join(folder, name))
        except OSError:
            continue
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            pid, pipe = lock.read().split()
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            left = open_documents(desktop)
        except Exception as failure:
            if isinstance(failure, NoConnectException) and pid.isdigit():
                members = _office_watch.group_processes(int(pid))
                if members:
                    print("the shared office %s refuses its pipe: ended for the keeper to replace" % name,
                          file=sys.stderr)
                    _kill_all(members)
                dead.append(name)
            lock.close()
            continue
        if left:
            print("the shared office %s has documents open (%s): not used" %
                  (name, ", ".join(n for _, n in left)), file=sys.stderr)
            distrusted.add(name)
            lock.close()
            continue
        # Marked while held: a script killed while it held the office
        # leaves the mark, and no later script trusts that office (it may
        # still be busy with the killed script's call).
        in_use = os.path.join(folder, name + ".in-use")
        try:
            os.close(os.open(in_use, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644))
        except OSError:
            lock.close()
            continue
        if not _taken:
            # Registered first, so that it runs after the offices' release.
            atexit.register(_exit_for_a_dead_office)
            _failing = sys.excepthook

            def failing(*exception):
                _taken_failing.append(True)
                _failing(*exception)
            sys.excepthook = failing
            atexit.register(_release_held_offices)
        office = _SharedOffice(int(pid), name, pipe, lock, desktop)
        _held.append(office)
        _taken.append(office)
        return office, ctx
    return None


def _release_shared(office):
    """Gives the shared office back: closes what the script left open in
    it and unlocks it; gives the names of the documents it left."""
    left = []
    try:
        for doc, name in open_documents(office.kg_desktop):
            left.append(name)
            try:
                doc.close(True)
            except Exception:
                pass
    except Exception:
        pass
    # The connection goes, as if the office had ended: what the script
    # still holds of it is not released over it as Python ends (which
    # now and then crashes the bridge), and nothing more reaches it.
    try:
        local = uno.getComponentContext()
        factory = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.BridgeFactory", local)
        for bridge in factory.getExistingBridges():
            if ("pipe,name=%s," % office.kg_pipe) in bridge.getDescription() + ",":
                bridge.dispose()
    except Exception:
        pass
    import os
    try:
        os.remove(office.kg_lock.name + ".in-use")
    except OSError:
        pass
    office.kg_lock.close()
    if office in _held:
        _held.remove(office)
    return left


def _kill_all(pids):
    import os
    import signal
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


# Every shared office this script took, and whether an exception ended it.
_taken = []
_taken_failing = []

# The exit of a script whose shared office died under it: the caller may
# run it again, when another office (the keeper's replacement) takes it.
OFFICE_DIED_EXIT = 3


def _exit_for_a_dead_office():
    """At the end of a script that fails: one whose shared office is gone
    says so, and exits OFFICE_DIED_EXIT."""
    if not _taken_failing:
        return
    dead = [office.kg_name for office in _taken if not _group_processes(office)]
    if dead:
        print("the shared office %s died under the script: it may be run again" % ", ".join(dead), file=sys.stderr)
        sys.stderr.flush()
        import os
        os._exit(OFFICE_DIED_EXIT)


def _release_held_offices():
    """At the script's end: a shared office still held is given back; one
    the script left documents open in fails the script, which had to close
    every document it opened."""
    import os
    failed = False
    for office in list(_held):
        left = _release_shared(office)
        if left:
            print("the script left documents open in the shared office: %s" % ", ".join(left), file=sys.stderr)
            failed = True
    if failed:
        sys.stderr.flush()
        os._exit(1)


class _EndedEarly(Exception):
    def __init__(self, office):
        super().__init__(office.returncode)
        self.returncode = office.returncode
        self.office = office


# The offices this script started and has not yet ended: the script's end
# ends them and takes their folders away, however it ends (a return, an
# exception, sys.exit); for os._exit and a signal that kills it (a time-out
# kills the whole process tree), calc_office_watch.py does.
_running = []

# The pipe to this script's watcher (calc_office_watch.py), once started.
_watch = None


def _start_watch():
    """Starts the watcher, once: before the first office, so that no office
    runs unwatched."""
    global _watch
    import atexit
    import os
    if _watch is not None:
        return
    reading, _watch = os.pipe()
    watcher = subprocess.Popen(
        ["/usr/bin/python3", _office_watch.__file__],
        stdin=reading, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(reading)
    # The watcher has left this process's tree once its first process ends.
    watcher.wait()
    # Registered before any office's end, so it runs after them.
    atexit.register(_tell_watch, "done")
    run_folder = os.environ.get("KG_CALC_RUN_FOLDER")
    if run_folder:
        _tell_watch("folder " + run_folder)


def _tell_watch(line):
    """One line to the watcher. One that is gone is not fatal: the script
    still cleans up after itself when it ends normally."""
    import os
    if _watch is None:
        return
    try:
        os.write(_watch, (line + "\n").encode())
    except OSError:
        pass


def _note_sockets(office):
    """The pipes the office listens on now, noted for this script and its
    watcher."""
    for path in _office_watch.listening_pipes(office.pid) - office.kg_sockets:
        office.kg_sockets.add(path)
        _tell_watch("socket %d %s" % (office.pid, path))


def _start_office(port, wait_seconds):
    import atexit
    import os
    import secrets
    profile = tempfile.mkdtemp(prefix="kg_calc_profile_")
    # The office's temporary files (its lu*.tmp folders) go inside the
    # profile, and with it.
    office_temp = os.path.join(profile, "tmp")
    os.mkdir(office_temp)
    if port is None:
        where = "pipe,name=kg_calc_%d_%s" % (os.getpid(), secrets.token_hex(8))
    else:
        where = "socket,host=127.0.0.1,port=%d" % port
    # A group of its own: the launcher starts soffice.bin as its child, and
    # ending the launcher alone can leave the office holding our pipes.
    _start_watch()
    office = subprocess.Popen([
        "soffice", "--headless", "--invisible", "--norestore", "--nologo",
        "-env:UserInstallation=file://" + profile,
        "--accept=%s;urp;" % where], start_new_session=True, env=dict(os.environ, TMPDIR=office_temp))
    office.kg_profile = profile
    office.kg_sockets = set()
    _tell_watch("office %d %s" % (office.pid, profile))
    # The file of the pipe asked for, before the office has made it.
    pipe_file = "/tmp/OSL_PIPE_%d_%s" % (os.getuid(), where.split("=", 1)[1]) if port is None else None
    if pipe_file:
        _tell_watch("socket %d %s" % (office.pid, pipe_file))
    if not _running:
        atexit.register(_end_running_offices)
    _running.append(office)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + wait_seconds
    while time.monotonic() < deadline:
        if office.poll() is not None:
            _end_group(office)
            raise _EndedEarly(office)
        # On a pipe the office answers once it has made the pipe's file:
        # until then a look at the file is all a try costs.
        if pipe_file and not os.path.exists(pipe_file):
            time.sleep(0.01)
            continue
        # The pipes the office listens on, noted while it runs: an office
        # that ends by a signal leaves their files behind.
        _note_sockets(office)
        try:
            ctx = resolver.resolve("uno:%s;urp;StarOffice.ComponentContext" % where)
            _note_sockets(office)
            return office, ctx
        except Exception:
            if office.poll() is not None:
                _end_group(office)
                raise _EndedEarly(office)
            time.sleep(0.05)
    end_office(office)
    sys.exit("soffice did not answer within %d s" % wait_seconds)


def _group_processes(office):
    """The live processes of the office's group (the launcher and
    soffice.bin): its own session, so the group's id is the launcher's."""
    return _office_watch.group_processes(office.pid)


def _forget_office(office):
    """Takes away what an ended office leaves: its profile (with its
    temporary folder) and the files of its pipes."""
    import shutil
    # A process killed a moment ago may still be going; it writes nothing
    # more, but its folder goes once it is gone.
    deadline = time.monotonic() + 30
    while _group_processes(office) and time.monotonic() < deadline:
        time.sleep(0.1)
    shutil.rmtree(office.kg_profile, ignore_errors=True)
    _office_watch.remove_sockets(office.kg_sockets)
    if office in _running:
        _running.remove(office)
    _tell_watch("ended %d" % office.pid)


def _end_running_offices():
    for office in list(_running):
        end_office(office)


def _lock_file(path):
    """The lock an office keeps beside a file it has open: ".~lock.NAME#"."""
    import os
    folder, name = os.path.split(os.path.abspath(path))
    return os.path.join(folder, ".~lock." + name + "#")


def _office_holds_lock(text):
    """Whether an office may still hold a lock whose text is `text`
    (",user,system user,host,time,profile URL;"): one of another machine,
    or one that cannot be read, may; one of this machine is held by a live
    process started on the profile it names, or, while that profile is
    still there, by an office on the user's own profile (started without
    one of its own)."""
    import os
    import socket
    fields = text.strip().rstrip(";").split(",")
    if len(fields) < 5 or fields[2] != socket.gethostname() or not fields[-1].startswith("file://"):
        return True
    url = fields[-1]
    own_profile_there = os.path.isdir(uno.fileUrlToSystemPath(url))
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                args = f.read().decode("utf-8", "replace").split("\0")
        except OSError:
            continue
        if "-env:UserInstallation=" + url in args:
            return True
        if own_profile_there and os.path.basename(args[0]) in ("soffice.bin", "soffice", "oosplash") and \
                not any(a.startswith("-env:UserInstallation=") for a in args):
            return True
    return False


def remove_stale_lock(path):
    """Takes away the lock an office left beside the file when it was
    killed (an office that sees it refuses the file: its load gives None),
    once no office holds it; gives whether there was one."""
    import os
    lock = _lock_file(path)
    try:
        with open(lock, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return False
    except OSError:
        return True
    if not _office_holds_lock(text):
        try:
            os.remove(lock)
        except FileNotFoundError:
            pass
        print("removed a stale office lock %s (%s)" % (lock, text.strip()), file=sys.stderr)
    return True


def open_document(desktop, path, extra_props=()):
    """Opens the file hidden (with `extra_props`: a filter, its options, a
    password), after taking away a stale lock beside it; a file the office
    does not open ends in an error that names it and what holds it, never
    in a None found later."""
    import os
    remove_stale_lock(path)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
                                       (prop("Hidden", True),) + tuple(extra_props))
    if doc is None:
        lock = _lock_file(path)
        held = " (locked by an office: %s)" % lock if os.path.exists(lock) else ""
        missing = "" if os.path.isfile(path) else " (no such file)"
        raise RuntimeError("the office did not open %s%s%s" % (path, held, missing))
    return doc


def store_document(doc, path, filter_name, extra_props=()):
    """Stores the document at `path` with the office's export filter
    `filter_name` (e.g. "calc8", "Calc Office Open XML", "calc_png_Export";
    with `extra_props`: its options), after taking away a stale lock beside
    the path (an office refuses to store over a locked file, as it refuses
    to load one); a store the office refuses ends in an error that names
    the path and what holds it."""
    import os
    from com.sun.star.io import IOException
    remove_stale_lock(path)
    try:
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                       (prop("FilterName", filter_name),) + tuple(extra_props))
    except IOException as e:
        lock = _lock_file(path)
        held = " (locked by an office: %s)" % lock if os.path.exists(lock) else ""
        raise RuntimeError("the office did not store %s%s: %s" % (path, held, e.Message)) from None


def store_and_close(doc, path, filter_name):
    """Stores the document at `path` with the office's export filter
    `filter_name` (e.g. "calc8", "Calc Office Open XML") and closes it."""
    import os
    from com.sun.star.lang import DisposedException
    store_document(doc, path, filter_name)
    try:
        doc.close(True)
    except DisposedException:
        # The office now and then dies closing a document it has stored
        # (seen under load). The store had returned, so the file is whole;
        # the office itself is ended by end_office.
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            raise


def make_new_book(path, build):
    """A new Calc book, made by `build(doc)` in a private office, stored at
    `path` as an OpenDocument spreadsheet (its folder made as needed)."""
    import os
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    office, ctx = connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
        build(doc)
        store_and_close(doc, path, "calc8")
    finally:
        end_office(office)


def filter_sheet(doc, sheet, index, ref, column=None, operator=None, value=None):
    """The filter of the sheet at `index` (its unnamed database range, the
    buttons shown) over `ref`; with an operator ("EQUAL", "GREATER_EQUAL",
    ...) it keeps the rows whose `column` (0 the range's first) compares so
    with `value`, a text or a number."""
    ranges = doc.getPropertyValue("UnnamedDatabaseRanges")
    ranges.setByTable(sheet.getCellRangeByName(ref).getRangeAddress())
    db = ranges.getByTable(index)
    db.AutoFilter = True
    if operator is None:
        return
    field = uno.createUnoStruct("com.sun.star.sheet.TableFilterField")
    field.Field = column
    field.Operator = uno.Enum("com.sun.star.sheet.FilterOperator", operator)
    field.IsNumeric = not isinstance(value, str)
    if field.IsNumeric:
        field.NumericValue = value
    else:
        field.StringValue = value
    db.getFilterDescriptor().FilterFields = (field,)
    db.refresh()


def config_item(name, kind, value):
    """A settings item as Calc writes one: `kind` "int", "short", "boolean"
    or "string"."""
    return '<config:config-item config:name="%s" config:type="%s">%s</config:config-item>' % (name, kind, value)


def put_view_settings(path, view):
    """The view settings of the OpenDocument book at `path` (its
    settings.xml's "ooo:view-settings" set) replaced by `view`: a window
    without a screen saves no view, so a script writes the one a window
    would have saved."""
    import re
    import zipfile
    with zipfile.ZipFile(path) as z:
        parts = [(info, z.read(info.filename)) for info in z.infolist()]
    with zipfile.ZipFile(path, "w") as z:
        for info, data in parts:
            if info.filename == "settings.xml":
                data = re.sub(rb'<config:config-item-set config:name="ooo:view-settings">.*?</config:config-item-set>',
                              view.encode(), data, count=1, flags=re.S)
            z.writestr(info, data)


def with_flat_rules(desktop, doc, folder, sheet_name, rules):
    """The conditional formats Calc's API cannot make (colour scales, data
    bars, icon sets, rules by rank, text or date): `doc` is stored as a flat
    OpenDocument file in `folder` and closed, `rules` (calcext:conditional-
    format elements) join those the file gives the sheet `sheet_name`, and
    the document is read back, hidden, and returned."""
    import os
    flat = os.path.join(folder, "book.fods")
    store_document(doc, flat, "OpenDocument Spreadsheet Flat XML")
    doc.close(True)
    with open(flat, encoding="utf-8") as f:
        text = f.read()
    start = text.index('<table:table table:name="%s"' % sheet_name)
    end = text.index("</table:table>", start)
    found = text.find("<calcext:conditional-formats>", start, end)
    if found >= 0:
        at = found + len("<calcext:conditional-formats>")
        text = text[:at] + "\n" + rules + text[at:]
    else:
        text = text[:end] + "<calcext:conditional-formats>\n" + rules + "</calcext:conditional-formats>\n" + text[end:]
    with open(flat, "w", encoding="utf-8") as f:
        f.write(text)
    return open_document(desktop, flat)


def _end_group(office, grace_seconds=30):
    """Ends the launcher and every process of its group (soffice.bin with
    it): asked first, killed after `grace_seconds`."""
    import os
    import signal

    def signal_group(sig):
        try:
            os.killpg(office.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    signal_group(signal.SIGTERM)
    try:
        office.wait(timeout=grace_seconds)
    except subprocess.TimeoutExpired:
        signal_group(signal.SIGKILL)
        office.wait()
    # A child that outlived the launcher goes too.
    signal_group(signal.SIGKILL)


def end_office(office):
    """Ends an office `connect` started and takes away its private profile,
    its temporary files and its pipes' files. A shared office is given
    back instead, after a check that the script closed every document it
    opened there: one left open is closed and fails the script."""
    if isinstance(office, _SharedOffice):
        left = _release_shared(office)
        if left:
            raise RuntimeError("the script left documents open in the shared office: %s" % ", ".join(left))
        return
    _note_sockets(office)
    _end_group(office)
    _forget_office(office)


def kill_office(office):
    """Kills an office that stopped answering, with every process of its
    group, and takes away what it leaves as `end_office` does; safe to call
    from another thread than the one that waits on the office."""
    if isinstance(office, _SharedOffice):
        # No later script takes an office that does not answer: its
        # keeper replaces it.
        _kill_all(_group_processes(office))
        _release_shared(office)
        return
    _note_sockets(office)
    _kill_all(_group_processes(office) + [office.pid])
    _forget_office(office)


def charts_by_sheet(doc, chart_of):
    """`chart_of(embedded chart document)` for each chart of each sheet that
    has charts, by sheet name, in the sheets' order."""
    out = {}
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        charts = sheet.getCharts()
        found = [chart_of(charts.getByIndex(k).getEmbeddedObject()) for k in range(charts.Count)]
        if found:
            out[sheet.Name] = found
    return out


def dump_document_json(read, extra_load_props=()):
    """The main of a script that reports what Calc finds in a file:
    `script FILE OUT.json [PORT [FILE2 OUT2.json]...]` opens FILE hidden in a
    private office (on a pipe of its own when PORT is absent or "-"), writes
    `read(doc)` to OUT.json (sorted keys, one-space indent), then each further
    FILE to its OUT in the same office (one start for several books), and
    ends the office and its profile."""
    import json
    import os
    pairs = [(sys.argv[1], sys.argv[2])] + list(zip(sys.argv[4::2], sys.argv[5::2]))
    port = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] != "-" else None
    office, ctx = connect(port)
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for path, out_path in pairs:
            report_book(desktop, path, read, out_path, extra_load_props)
    finally:
        end_office(office)


def report_book(desktop, path, read, out_path=None, extra_load_props=()):
    """Opens the file hidden, gives back `read(doc)` and writes it to
    `out_path` (FILE.report.json when absent; sorted keys, one-space
    indent), closing the document whatever `read` does."""
    import json
    doc = open_document(desktop, path, extra_load_props)
    try:
        result = read(doc)
    finally:
        doc.close(True)
    with open(out_path or path + ".report.json", "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write("\n")
    return result


def in_office(ctx, function):
    """`function`, one of a module of this folder's scripts (at the
    module's top level, working only on what it is given), as a function
    of the same arguments (documents, the desktop, the context, texts,
    numbers) that runs inside the office of `ctx`
    (scripts/calc_in_office.py) and gives back what it returns through
    JSON: a report or a book made of thousands of small calls takes a
    fraction of the time they take over the bridge, one round trip
    between two processes each. An office that cannot load the component
    (its Python loader missing) has `function` called over the bridge, as
    before."""
    import json
    import os
    import inspect
    path, name = os.path.abspath(inspect.getsourcefile(function)), function.__qualname__
    if "." in name or "<" in name:
        raise ValueError("%s is not a function of a module's top level" % name)
    component = []

    def named(key, value):
        v = uno.createUnoStruct("com.sun.star.beans.NamedValue")
        v.Name, v.Value = key, value
        return v

    def call_in_office(*arguments):
        if not component:
            try:
                loader = ctx.ServiceManager.createInstanceWithContext("com.sun.star.loader.Python", ctx)
                factory = loader.activate("org.korvagraph.CalcInOffice", "",
                                          uno.systemPathToFileUrl(_in_office_path()), None)
                component.append(factory.createInstanceWithContext(ctx))
            except Exception as failure:
                print("the office loads no Python component (%s); %s runs over the bridge" % (failure, name),
                      file=sys.stderr)
                component.append(None)
        if component[0] is None:
            return function(*arguments)
        # The caller's folder: a relative path means the same in the office
        # (a shared one was started elsewhere).
        return json.loads(component[0].execute((named("file", path), named("function", name),
                                                named("folder", os.getcwd()),
                                                named("arguments", uno.Any("[]any", tuple(arguments))))))

    return call_in_office


def _in_office_path():
    import os
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_in_office.py")


def make_or_report(make, read):
    """The main of a script that makes a book in Calc (`script make OUT_DIR`:
    `make(OUT_DIR)`) or reports what Calc finds in books (the arguments of
    `dump_document_json`)."""
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        dump_document_json(read)
