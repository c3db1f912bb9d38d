"""The scripts' functions run inside the office: a UNO component that the
office's own Python loader (com.sun.star.loader.Python, of python3-uno)
loads from this file, for calc_bridge.in_office.

A report asks the office thousands of small questions (a cell's looks, a
row's visibility), and making a book as many small changes; over the
bridge each one is a round trip between two processes, inside the office
a call. The component runs a module-level function of one of this
folder's scripts in the office and answers its result as JSON: the same
function, the same calls, the same answers.

It is an XJob: execute((NamedValue "file", "function", "arguments",
"folder")) loads the script at "file" once (the modules of this folder on
the office Python's path), calls "function" with the arguments in the
caller's "folder" and gives back json.dumps of what it returns. A
script's exit inside the office (its SystemExit) ends the call, not the
office, as an error with its text."""
import importlib.util
import json
import os
import sys

import unohelper
from com.sun.star.task import XJob

_IMPLEMENTATION = "org.korvagraph.CalcInOffice"

# The scripts loaded so far, by their file.
_modules = {}


def _module(path):
    if path not in _modules:
        folder = os.path.dirname(path)
        if folder not in sys.path:
            sys.path.insert(0, folder)
        name = os.path.splitext(os.path.basename(path))[0]
        spec = importlib.util.spec_from_file_location(name, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        _modules[path] = module
    return _modules[path]


class InOffice(unohelper.Base, XJob):
    def __init__(self, ctx):
        self.ctx = ctx

    def execute(self, arguments):
        named = {a.Name: a.Value for a in arguments}
        function = getattr(_module(named["file"]), named["function"])
        # One caller at a time uses an office: its folder is the office's
        # while the function runs.
        if "folder" in named:
            os.chdir(named["folder"])
        try:
            return json.dumps(function(*named["arguments"]))
        except SystemExit as ended:
            raise RuntimeError("%s ended: %s" % (named["function"], ended)) from None


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(InOffice, _IMPLEMENTATION, (_IMPLEMENTATION,))
