#!/usr/bin/env python3
"""shared-names: functions that share a name, and which of them code outside tests calls.

usage: scripts/shared-names.py BUILD_DIR        (run from the project's top folder)

live-road walks a call graph by name, so a function counts as reached when
another of the same name (an overload, a namesake in another namespace or
file) is called. This lists every name defined more than once outside tests,
fuzz targets, benchmarks and sim/, and for each definition what the compiler
made of it in BUILD_DIR (its compile_commands.json and objects): the objects
built from those sources, each function symbol with its source line (the
line tables), and the symbols their code and tables refer to. A block is
printed for each name where some definitions are called and others are not:

  called                   a non-test object refers to this definition
  test-only                built outside tests, referred to only by tests
  not built outside tests  no non-test object holds it (an inline function
                           or template used only by tests)
  file-local, not named    local to its file, and its name appears nowhere
                           else in the file (a virtual reached by its table,
                           or one passed as a pointer); a header's local
                           function (a template made for a lambda) is called

A function local to its file is judged by its file's text (its calls inside
the object leave no relocation). SHARED_NAMES_CACHE=FILE keeps the scan of
the objects between runs. Needs Universal Ctags and binutils; build first."""
import collections, json, os, pickle, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
    print(__doc__)
    sys.exit(0 if sys.argv[1:2] in (["-h"], ["--help"]) else 2)
build = sys.argv[1]
top = os.getcwd()


def off_road(p):
    return ("/tests/" in p or "/test/" in p or p.startswith(("fuzz/", "tests/", "bench/", "sim/")) or "/fuzz/" in p
            or "/sim/" in p or "/testdata/" in p or p.startswith("build/"))


def rel(p):
    p = os.path.normpath(p)
    return os.path.relpath(p, top) if p.startswith(top + "/") else p


# Definitions by ctags.
files = [p for p in subprocess.run(["git", "ls-files"], capture_output=True, text=True).stdout.split("\n")
         if p.endswith((".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".ipp", ".cxx")) and not off_road(p) and os.path.isfile(p)]
tags = subprocess.run(["ctags", "--output-format=json", "--fields=+neS", "--language-force=C++", "-L", "-", "-f", "-"],
                      input="\n".join(files), capture_output=True, text=True, check=True).stdout
byname = collections.defaultdict(list)
for line in tags.splitlines():
    try:
        t = json.loads(line)
    except ValueError:
        continue
    if t.get("_type") == "tag" and t.get("kind") == "function" and "end" in t and not t["name"].startswith("__anon"):
        byname[t["name"]].append(dict(file=t["path"], start=t["line"], end=t["end"], scope=t.get("scope", ""),
                                      sig=t.get("signature", "")))
shared = {n: ds for n, ds in byname.items() if len(ds) > 1 and not n.startswith("operator") and n != "main"}

# Objects outside tests: a unity batch is classed by the sources it includes.
cc = json.load(open(os.path.join(build, "compile_commands.json")))
objects = []
for e in cc:
    src = os.path.join(e["directory"], e["file"])
    out = e.get("output") or re.search(r"-o\s+(\S+)", e["command"]).group(1)
    srcs = [src]
    if "/kg_unity/" in src:
        srcs = [m.group(1) for m in re.finditer(r'#include\s+"([^"]+)"', open(src).read())]
    if all(not off_road(rel(s)) for s in srcs):
        objects.append(os.path.join(e["directory"], out))

# Per object: its functions with their source lines, and the symbols its
# code and tables refer to (relocations outside debug sections).
def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout


def scan(obj):
    funcs = {}
    for line in run("readelf", "-sW", obj).splitlines():
        f = line.split()
        if len(f) >= 8 and f[3] == "FUNC" and f[6].isdigit():
            funcs[f[7]] = f[4] == "LOCAL"
    defs = []
    for line in run("nm", "-l", "--defined-only", obj).splitlines():
        m = re.match(r"[0-9a-f]+ [tTwW] (\S+)\t(.+):(\d+)$", line)
        if m and m.group(1) in funcs:
            defs.append((m.group(1), funcs[m.group(1)], rel(m.group(2)), int(m.group(3))))
    refs, cur = set(), None
    for line in run("readelf", "-rW", obj).splitlines():
        m = re.match(r"Relocation section '\.rela(\S*)'", line)
        if m:
            cur = m.group(1)
            continue
        if cur is None or cur.startswith((".debug", ".eh_frame")):
            continue
        f = line.split()
        if len(f) >= 5 and re.match(r"[0-9a-f]{8,}$", f[0]):
            refs.add(f[4])
    return defs, refs


defined, called = [], set()
cache = os.environ.get("SHARED_NAMES_CACHE")
if cache and os.path.exists(cache):
    defined, called = pickle.load(open(cache, "rb"))
else:
    with ThreadPoolExecutor(max_workers=2) as pool:
        for defs, refs in pool.map(scan, [o for o in objects if os.path.exists(o)]):
            defined += defs
            called |= refs
    if cache:
        pickle.dump((defined, called), open(cache, "wb"))
by_file = collections.defaultdict(list)
for d in defined:
    by_file[d[2]].append(d)
demangled = {}
names = sorted({d[0] for d in defined})
filtered = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout.split("\n")
for m, n in zip(names, filtered):
    demangled[m] = n
texts = {}


def declaration(name):
    # A forward declaration: a return type (words, perhaps qualified or
    # templated, a pointer or reference) before the name. A call
    # standing as a statement ("  f(x);", "return f(x);", "case 1: f(x);")
    # has none.
    word = r"(?!(?:return|else|case|default|do|throw|co_return|delete|new)\b)[A-Za-z_][\w:]*(?:<[^;()]*>)?"
    return re.compile(r"^\s*(?:" + word + r"(?:\s*[*&]+\s*|\s+))+" + re.escape(name) +
                      r"\s*\([^;]*\)\s*(?:const\s*)?(?:noexcept\s*)?;")


def used_in_own_file(name, d):
    # A function local to its file is called there or nowhere.
    if d["file"] not in texts:
        texts[d["file"]] = open(d["file"], encoding="utf-8", errors="replace").read().split("\n")
    tok = re.compile(r"\b" + re.escape(name) + r"\b")
    for ln, code in enumerate(texts[d["file"]], 1):
        if d["start"] <= ln <= d["end"]:
            continue
        code = re.sub(r'"(?:[^"\\]|\\.)*"', '""', code.split("//")[0])
        if tok.search(code) and not declaration(name).search(code):
            return True
    return False


def base_name(mangled):
    # Template arguments go before the name is cut at its parameters: an
    # instance for a lambda names the lambda's parameters inside them.
    n = re.sub(r"\[abi:\w+\]", "", demangled.get(mangled, mangled).replace("(anonymous namespace)", "anon"))
    while True:
        m = re.sub(r"<[^<>]*>", "", n)
        if m == n:
            break
        n = m
    return n.split("(")[0].split("::")[-1].split(" ")[-1].strip()


report = []
for name in sorted(shared):
    rows = []
    for d in shared[name]:
        syms = [x for x in by_file.get(d["file"], []) if d["start"] <= x[3] <= d["end"] and base_name(x[0]) == name]
        if not syms:
            rows.append((d, "not built outside tests"))
        elif all(x[1] for x in syms):
            # A header's function is local to an object only as a template
            # made for a type of that file (a lambda): it is there because
            # the file uses it.
            used = d["file"].endswith((".h", ".hpp", ".inl", ".ipp")) or used_in_own_file(name, d)
            rows.append((d, "called" if used else "file-local, not named"))
        else:
            rows.append((d, "called" if any(x[0] in called for x in syms) else "test-only"))
    live = [r for r in rows if r[1] == "called"]
    if live and len(live) < len(rows):
        report.append((name, rows))
for name, rows in report:
    print(name)
    for d, mark in rows:
        print(f"  {mark:24} {d['file']}:{d['start']} {d['scope']}{'::' if d['scope'] else ''}{name}{d['sig']}")
