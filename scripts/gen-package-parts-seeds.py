#!/usr/bin/python3
"""Writes a package's parts as a fuzz input of the parts form the package
targets zip themselves: "name\\ncontent" pieces between separators, so that
mutations reach the parts instead of breaking the archive's checksums.

Text packages (xlsx_package, read_pptx, ods_package, office_package)
separate pieces by a NUL byte and leave out the parts that hold one
(pictures); with --binary (xlsb_package, whose record parts are full of NUL
bytes) the separator is "\\n--part--\\n". --head HEX puts bytes before the
pieces: workbook_open's file-name and mode bytes.

    scripts/gen-package-parts-seeds.py [--binary] [--head HEX] PACKAGE OUT
"""
import sys
import zipfile


def main():
    args = sys.argv[1:]
    binary = False
    head = b""
    while args[:1] in (["--binary"], ["--head"]):
        if args[0] == "--binary":
            binary = True
            args = args[1:]
        elif len(args) > 1:
            head = bytes.fromhex(args[1])
            args = args[2:]
        else:
            sys.exit(__doc__)
    if len(args) != 2:
        sys.exit(__doc__)
    separator = b"\n--part--\n" if binary else b"\0"
    pieces = []
    with zipfile.ZipFile(args[0]) as z:
        for info in z.infolist():
            data = z.read(info)
            if separator in data or b"\n" in info.filename.encode():
                continue
            pieces.append(info.filename.encode() + b"\n" + data)
    with open(args[1], "wb") as out:
        out.write(head + separator.join(pieces))


if __name__ == "__main__":
    main()
