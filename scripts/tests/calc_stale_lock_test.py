"""The lock a killed office leaves beside a book (".~lock.NAME#") makes a
later office refuse the book: its load gives None. calc_bridge takes such a
lock away before it opens the book, once no office holds it, keeps one an
office may still hold, and fails a load that gives None with an error naming
the book and its lock. No office is started: a fake desktop stands in for
the office's load."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile

SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)
import calc_bridge  # noqa: E402


class Desktop:
    """Answers every load with `answer`, noting the files asked for."""

    def __init__(self, answer):
        self.answer, self.asked = answer, []

    def loadComponentFromURL(self, url, frame, flags, props):
        self.asked.append(url)
        return self.answer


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
