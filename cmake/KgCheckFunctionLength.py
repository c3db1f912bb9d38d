#!/usr/bin/env python3
"""Fails when a function of the given folders is longer than a bound.

    KgCheckFunctionLength.py [--root DIR] --max 200 [--allow FILE] FOLDER...

Every .h and .cpp file below the folders is read, except those below a
tests/ folder. A function is a brace block at namespace or class scope whose
head (the text since the last ';', '{' or '}') holds a parameter list and is
no namespace, class, struct, union or enum; its length runs from the head's
first line to the closing brace, both counted. Lambdas and blocks inside a
function count as the function's lines. Comments, string and character
literals are blanked first, so braces in them do not count.

The allow-list FILE names functions that may be longer, one a line:
"<path>:<function name> <reason>". An entry whose function is gone or no
longer over the bound fails too, so the list stays true.
"""

import argparse
import os
import re
import sys

HEAD_KEYWORDS = re.compile(r"(^|[^\w])(namespace|class|struct|union|enum)([^\w]|$)")
CONTROL = re.compile(r"^(if|for|while|switch|catch|do|else|return)$")
NAME = re.compile(r"([A-Za-z_~][\w:~]*(?:operator[^\s(]*)?)\s*\(")


def blank_comments_and_literals(text):
    """The text with comments and literals turned into spaces (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j == -1 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j == -1 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i + m.end())
                end = n if end == -1 else end + len(m.group(1)) + 2
                out.append(re.sub(r"[^\n]", " ", text[i:end]))
                i = end
            else:
                out.append(c)
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A digit separator (1'000) is no literal: it follows a digit.
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions_of(text):
    """(name, first line, last line) of each function at namespace or class scope."""
    code = blank_comments_and_literals(text)
    found = []
    stack = []  # per open brace: True inside a function
    head_start = 0
    for i, c in enumerate(code):
        if c == "{":
            inside = bool(stack) and stack[-1] is not None and stack[-1] is not False
            if inside:
                stack.append(True)
            else:
                head = code[head_start:i]
                is_function = False
                if "(" in head and not HEAD_KEYWORDS.search(re.sub(r"<[^<>]*>", "", head.split("(")[0])):
                    stripped = head.strip()
                    if not stripped.endswith("=") and not stripped.endswith(","):
                        m = NAME.search(head)
                        if m and not CONTROL.match(m.group(1).split("::")[-1]):
                            is_function = True
                if is_function:
                    name = NAME.search(head).group(1)
                    first = code.count("\n", 0, head_start + (len(head) - len(head.lstrip()))) + 1
                    stack.append((name, first))
                else:
                    stack.append(False)
            head_start = i + 1
        elif c == "}":
            if stack:
                top = stack.pop()
                if isinstance(top, tuple):
                    found.append((top[0], top[1], code.count("\n", 0, i) + 1))
            head_start = i + 1
        elif c == ";":
            if not stack or stack[-1] is False:
                head_start = i + 1
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--max", type=int, default=200)
    parser.add_argument("--allow")
    parser.add_argument("--root", default=".")
    parser.add_argument("--list", action="store_true", help="print every function over the bound and pass")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()

    allowed = {}
    if args.allow:
        with open(args.allow, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                key, _, reason = line.partition(" ")
                if not reason.strip():
                    print(f"{args.allow}: '{key}' gives no reason", file=sys.stderr)
                    return 1
                allowed[key] = reason
    used = set()
    failures = []
    for folder in args.folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(args.root, folder)):
            dirnames[:] = sorted(d for d in dirnames if d != "tests")
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, args.root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for fn, first, last in functions_of(text):
                    lines = last - first + 1
                    if lines <= args.max:
                        continue
                    key = f"{rel}:{fn}"
                    if key in allowed:
                        used.add(key)
                        continue
                    failures.append(f"  {rel}:{first}: {fn} has {lines} lines")
    if args.list:
        print("\n".join(failures))
        return 0
    for key in allowed:
        if key not in used:
            failures.append(f"  {key}: the allowed function is gone or no longer over {args.max} lines; take it off the list")
    if failures:
        print(f"functions over {args.max} lines (split them where a name explains the piece):", file=sys.stderr)
        print("\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
