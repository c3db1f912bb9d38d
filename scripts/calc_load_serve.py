"""LibreOffice Calc's side of scripts/compare-speed.sh: one private headless
office for the whole run, so that each load is timed inside the running
program (its start-up left out). Prints "ready" once the office answers;
then for each line of standard input, a workbook's path, loads it hidden,
reads the office's resident memory with the workbook open (VmRSS of
soffice.bin), closes it and prints {"load_ms": ..., "rss_mb": ...} on a
line ({"error": ...} when the load fails). Ends the office at the end of
its input. `calc_load_serve.py`"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_bridge import connect, end_office, open_document  # noqa: E402


def children(pid):
    """The processes whose parent is `pid`."""
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(name))
    return found


def office_process(pid):
    """soffice.bin among `pid` and its descendants (soffice is a shell
    script that starts oosplash, which starts soffice.bin)."""
    todo = [pid]
    while todo:
        p = todo.pop()
        try:
            with open("/proc/%d/comm" % p) as f:
                if f.read().strip() == "soffice.bin":
                    return p
        except OSError:
            pass
        todo.extend(children(p))
    return None


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return None


def main():
    office, ctx = connect()
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        process = office_process(office.pid)
        print("ready", flush=True)
        for line in sys.stdin:
            path = os.path.abspath(line.strip())
            try:
                start = time.monotonic()
                doc = open_document(desktop, path)
                load_ms = (time.monotonic() - start) * 1000
            except Exception as e:  # the office's own exception types
                print(json.dumps({"error": str(e)}), flush=True)
                continue
            if doc is None:
                print(json.dumps({"error": "nothing loaded"}), flush=True)
                continue
            try:
                rss = resident_mb(process) if process else None
            finally:
                doc.close(True)
            print(json.dumps({"load_ms": load_ms, "rss_mb": rss}), flush=True)
    finally:
        end_office(office)


main()
