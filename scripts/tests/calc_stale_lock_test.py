"""The lock a killed office leaves beside a book (".~lock.NAME#") makes a
later office refuse the book: its load gives None, and a store over it fails
(an IOException). calc_bridge takes such a lock away before it opens or
stores the book, once no office holds it, keeps one an office may still
hold, and fails a load that gives None or a store the office refuses with an
error naming the book and its lock. No office is started: a fake desktop and
a fake document stand in for the office's load and store."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
import calc_bridge  # noqa: E402
import uno  # noqa: E402
from com.sun.star.io import IOException  # noqa: E402


class Desktop:
    """Answers every load with `answer`, noting the files asked for."""

    def __init__(self, answer):
        self.answer, self.asked = answer, []

    def loadComponentFromURL(self, url, frame, flags, props):
        self.asked.append(url)
        return self.answer


class Document:
    """Stores as an office does: it refuses a path with a lock beside it."""

    def __init__(self):
        self.stored = []

    def storeToURL(self, url, props):
        path = uno.fileUrlToSystemPath(url)
        folder, name = os.path.split(path)
        if os.path.exists(os.path.join(folder, ".~lock." + name + "#")):
            raise IOException("impl_store <%s> failed: 0x507" % url, None)
        self.stored.append((path, [(p.Name, p.Value) for p in props]))


def lock_text(host, profile):
    """A lock as the office writes it: its user name (none set), the
    system's user, the host, the time and the office's profile."""
    return ",%s,%s,05.01.2027 00:00,file://%s;" % (os.environ.get("USER", "kg"), host, profile)


def main():
    failures = []
    run = tempfile.mkdtemp(prefix="kg-calc-lock-test-")
    holder = None
    try:
        book = os.path.join(run, "book.xlsx")
        lock = os.path.join(run, ".~lock.book.xlsx#")
        with open(book, "wb") as f:
            f.write(b"PK")
        here = socket.gethostname()
        gone = os.path.join(run, "gone-profile")
        held = os.path.join(run, "held-profile")
        os.mkdir(held)
        # A process started on the held profile, as an office is.
        holder = subprocess.Popen([sys.executable, "-c", "import sys; sys.stdin.read()",
                                   "-env:UserInstallation=file://" + held], stdin=subprocess.PIPE)
        cases = [
            # (the lock's text, whether it stays)
            (lock_text(here, gone), False),   # its office is gone with its profile
            (lock_text(here, held), True),    # its office still runs
            (lock_text("another-host", gone), True),  # another machine's office may hold it
            ("not a lock", True),             # unreadable: it may be held
        ]
        for text, stays in cases:
            with open(lock, "w", encoding="utf-8") as f:
                f.write(text)
            desktop = Desktop(answer=object())
            try:
                calc_bridge.open_document(desktop, book)
                opened = True
            except RuntimeError:
                opened = False
            if os.path.exists(lock) != stays or not opened or len(desktop.asked) != 1:
                failures.append("lock %r: kept %s (want %s), opened %s" % (text, os.path.exists(lock), stays, opened))
            # The same lock beside a path a document is stored at: a stale
            # one goes and the store is made, with the filter asked for;
            # one that stays fails the store with an error naming both.
            with open(lock, "w", encoding="utf-8") as f:
                f.write(text)
            doc = Document()
            try:
                calc_bridge.store_document(doc, book, "calc8")
                error = None
            except RuntimeError as e:
                error = str(e)
            if os.path.exists(lock) != stays:
                failures.append("store, lock %r: kept %s (want %s)" % (text, os.path.exists(lock), stays))
            if stays and (error is None or book not in error or lock not in error):
                failures.append("store, lock %r: the error %r names neither the book nor its lock" % (text, error))
            if not stays and (error is not None or doc.stored != [(book, [("FilterName", "calc8")])]):
                failures.append("store, lock %r: %s, stored %r" % (text, error, doc.stored))
        # A load that gives None names the book and the lock that held it.
        try:
            calc_bridge.open_document(Desktop(answer=None), book)
            failures.append("a load that gave None passed")
        except RuntimeError as e:
            if book not in str(e) or lock not in str(e):
                failures.append("the error %r names neither the book nor its lock" % str(e))
        os.remove(lock)
        try:
            calc_bridge.open_document(Desktop(answer=None), os.path.join(run, "missing.xlsx"))
            failures.append("a load of a missing file passed")
        except RuntimeError as e:
            if "no such file" not in str(e):
                failures.append("the error %r does not say the file is missing" % str(e))
    finally:
        if holder:
            holder.stdin.close()
            holder.wait()
        shutil.rmtree(run, ignore_errors=True)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
