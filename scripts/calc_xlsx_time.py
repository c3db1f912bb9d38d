"""LibreOffice Calc's side of scripts/compare-xlsx-open.sh: opens the
package at PATH in a private headless office RUNS times and saves it as
xlsx, timing the load and the store inside the running program (its
start-up left out). Prints the median load and store times in
milliseconds as JSON. `calc_xlsx_time.py PATH RUNS [PORT]`."""
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from calc_bridge import connect, end_office, open_document, store_document  # noqa: E402


def median(values):
    return sorted(values)[(len(values) - 1) // 2]


def main():
    path, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    port = int(sys.argv[3]) if len(sys.argv) > 3 else 2100 + os.getpid() % 500
    out_dir = tempfile.mkdtemp(prefix="kg_calc_xlsx_")
    office, ctx = connect(port)
    loads, stores = [], []
    try:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        for i in range(runs):
            start = time.monotonic()
            doc = open_document(desktop, path)
            loads.append((time.monotonic() - start) * 1000)
            try:
                target = os.path.join(out_dir, "out%d.xlsx" % i)
                start = time.monotonic()
                store_document(doc, target, "Calc MS Excel 2007 XML")
                stores.append((time.monotonic() - start) * 1000)
            finally:
                doc.close(True)
        print(json.dumps({"load_ms": median(loads), "store_ms": median(stores)}))
    finally:
        end_office(office)
        shutil.rmtree(out_dir, ignore_errors=True)


main()
