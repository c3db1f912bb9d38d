"""A reader of open documents that runs inside the office: a UNO component
that the office's own Python loader (com.sun.star.loader.Python, of
python3-uno) loads from this file, for calc_bridge.in_office.

A report asks the office thousands of small questions (a cell's looks, a
row's visibility); over the bridge each one is a round trip between two
processes, inside the office a call. The component runs a module-level
function of one of this folder's scripts on a document in the office and
answers its result as JSON: the same function, the same questions, the
same answers.

It is an XJob: execute((NamedValue "file", "function", "document")) loads
the script at "file" once (the modules of this folder on the office
Python's path), calls "function" with the document and gives back
json.dumps of what it returns."""
import importlib.util
import json
import os
import sys

import unohelper
from com.sun.star.task import XJob

_IMPLEMENTATION = "org.korvagraph.CalcOfficeReader"

# The scripts loaded so far, by their file: a script's readers keep state
# between their calls only within one call, as they do over the bridge.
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


class OfficeReader(unohelper.Base, XJob):
    def __init__(self, ctx):
        self.ctx = ctx

    def execute(self, arguments):
        named = {a.Name: a.Value for a in arguments}
        read = getattr(_module(named["file"]), named["function"])
        return json.dumps(read(named["document"]))


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(OfficeReader, _IMPLEMENTATION, (_IMPLEMENTATION,))
