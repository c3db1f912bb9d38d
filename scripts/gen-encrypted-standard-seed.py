#!/usr/bin/python3
"""Writes a workbook_open fuzz seed of a book under Standard encryption
(AES-128, SHA-1, as older Excel versions protect a file) with Excel's
default password, behind the target's two zero bytes (an .xlsx name, no
mode bits): fuzz/tests/data/workbook_open/seed-encrypted-standard-default-password.

The book, the compound file and AES come from scripts/gen-sheet-file-fixtures.py
(whose encrypted books are Agile); salts and the verifier are fixed, so the
file is the same bytes each run.

    /usr/bin/python3 scripts/gen-encrypted-standard-seed.py
"""
import hashlib
import importlib.util
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("sheet_file_fixtures", os.path.join(HERE, "gen-sheet-file-fixtures.py"))
fixtures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fixtures)

OUT = os.path.join(HERE, "..", "fuzz", "tests", "data", "workbook_open", "seed-encrypted-standard-default-password")


def le32(v):
    return struct.pack("<I", v)


def aes_ecb(key, data):
    data += b"\0" * (-len(data) % 16)
    return subprocess.run(["openssl", "enc", "-aes-128-ecb", "-K", key.hex(), "-nopad"], input=data,
                          stdout=subprocess.PIPE, check=True).stdout


def standard(plain, password):
    salt, verifier = b"s" * 16, b"v" * 16
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(le32(i) + h).digest()
    h = hashlib.sha1(h + le32(0)).digest()
    x1 = bytes(b ^ 0x36 for b in h) + b"\x36" * (64 - len(h))
    x2 = bytes(b ^ 0x5C for b in h) + b"\x5C" * (64 - len(h))
    key = (hashlib.sha1(x1).digest() + hashlib.sha1(x2).digest())[:16]
    # The header: flags (AES, CryptoAPI), size extra, AES-128, SHA-1, 128 bits.
    header = le32(0x24) + le32(0) + le32(0x660E) + le32(0x8004) + le32(128) + bytes(12)
    info = (b"\x03\x00\x02\x00" + le32(0x24) + le32(len(header)) + header + le32(16) + salt + aes_ecb(key, verifier) +
            le32(20) + aes_ecb(key, hashlib.sha1(verifier).digest()))
    package = le32(len(plain)) + le32(0) + aes_ecb(key, plain)
    return fixtures.compound([("EncryptionInfo", info), ("EncryptedPackage", package)])


def main():
    plain = fixtures.book('<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>standard</t></is></c></row></sheetData>')
    with open(OUT, "wb") as f:
        f.write(b"\0\0" + standard(plain, fixtures.DEFAULT_PASSWORD))


if __name__ == "__main__":
    main()
