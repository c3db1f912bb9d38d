#!/usr/bin/python3
"""Writes a package's text parts as a fuzz input of the parts form the
package targets zip themselves: "name\\ncontent" pieces separated by NUL
bytes, so that mutations reach the XML instead of breaking the archive's
checksums. Parts that hold a NUL byte (pictures, binary records) are left
out.

    scripts/gen-package-parts-seeds.py PACKAGE OUT
"""
import sys
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    pieces = []
    with zipfile.ZipFile(sys.argv[1]) as z:
        for info in z.infolist():
            data = z.read(info)
            if b"\0" in data or b"\n" in info.filename.encode():
                continue
            pieces.append(info.filename.encode() + b"\n" + data)
    with open(sys.argv[2], "wb") as out:
        out.write(b"\0".join(pieces))


if __name__ == "__main__":
    main()
