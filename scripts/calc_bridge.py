"""LibreOffice's Python bridge for the scripts that make Calc reference
tables: a private headless soffice on a port, and UNO property values."""
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(port, tries=150):
    """Starts soffice with a fresh profile listening on `port`; returns the
    process and the component context once it answers (0.2 s a try)."""
    profile = tempfile.mkdtemp(prefix="kg_calc_profile_")
    office = subprocess.Popen([
        "soffice", "--headless", "--invisible", "--norestore", "--nologo",
        "-env:UserInstallation=file://" + profile,
        "--accept=socket,host=127.0.0.1,port=%d;urp;" % port])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(tries):
        try:
            ctx = resolver.resolve("uno:socket,host=127.0.0.1,port=%d;urp;StarOffice.ComponentContext" % port)
            return office, ctx
        except Exception:
            time.sleep(0.2)
    office.kill()
    sys.exit("soffice did not answer")
