#!/usr/bin/python3
"""Small hand-written spreadsheet packages for the kg-sheet file tests,
written to tools/kg-sheet/tests/data/:

- write_protected.xlsx and write_protected_slow.xlsx: one plain book
  encrypted (Agile, AES-256, SHA-512) with Excel's default password, as
  Excel writes a workbook that is only write-protected; the first asks the
  100,000 key-derivation rounds Excel and Calc write, the second the
  10,000,000 the format allows at most (made in about a minute);
- spin_beyond_limit.xlsx: the same book whose header asks 4,000,000,000
  rounds (its keys made with one: no password opens it);
- lambda_calls.xlsx: a LAMBDA defined as the name MyFn, called in A1 as
  myfn(3) (the spelling another program may leave);
- fills.xlsx: A1 with a gradient fill (stops FF0000 then 0000FF) and a
  conditional format on B1 whose differential format gives only an fgColor
  (00B050) with no pattern type;
- print_ranges.xlsx: A1 and E21 each in a print range of their own
  (A1:C10,E21:F30, as Calc and Excel write two ranges) and pages across
  then down: the reader keeps the first range and pages down then across,
  which printing says.

The encryption follows the published Office document cryptography (the
reverse of what formats/xlsx/encrypted_workbook.cpp reads); AES comes from
the openssl command line. Salts and keys are fixed, so the files are the
same bytes each run.

    /usr/bin/python3 scripts/gen-sheet-file-fixtures.py
"""
import base64
import hashlib
import io
import os
import struct
import subprocess

import importlib.util

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("xlsx_fixture", os.path.join(HERE, "xlsx_fixture.py"))
fx = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fx)

OUT = os.path.join(HERE, "..", "tools", "kg-sheet", "tests", "data")
DEFAULT_PASSWORD = "VelvetSweatshop"


def book(sheet_xml, workbook_extra="", styles=None):
    """A one-sheet package: the sheet's XML, the workbook part's extra
    elements (after <sheets>) and an optional styles part."""
    wb = (fx.DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/>'
          '</sheets>%s</workbook>' % (fx.MAIN, fx.REL, workbook_extra))
    items = [("rId1", "worksheet", "worksheets/sheet1.xml")]
    types = ('<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
             % (fx.CT, fx.CT))
    parts = []
    if styles is not None:
        items.append(("rId2", "styles", "styles.xml"))
        types += '<Override PartName="/xl/styles.xml" ContentType="%sspreadsheetml.styles+xml"/>' % fx.CT
        parts.append(("xl/styles.xml", fx.DECL + styles))
    content_types = (fx.DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>' + types + '</Types>')
    parts = [("[Content_Types].xml", content_types),
             ("_rels/.rels", fx.rels([("rId1", "officeDocument", "xl/workbook.xml")])),
             ("xl/workbook.xml", wb),
             ("xl/_rels/workbook.xml.rels", fx.rels(items)),
             ("xl/worksheets/sheet1.xml", fx.DECL + '<worksheet xmlns="%s">%s</worksheet>' % (fx.MAIN, sheet_xml))] + parts
    data = io.BytesIO()
    path = os.path.join(OUT, ".book.tmp")
    fx.write_package(path, parts)
    with open(path, "rb") as f:
        data.write(f.read())
    os.remove(path)
    return data.getvalue()


def aes_cbc(key, iv, data):
    """AES-CBC without padding (the data zero-padded to whole blocks)."""
    data += b"\0" * (-len(data) % 16)
    return subprocess.run(["openssl", "enc", "-aes-%d-cbc" % (len(key) * 8), "-K", key.hex(), "-iv", iv.hex(),
                           "-nopad"], input=data, stdout=subprocess.PIPE, check=True).stdout


def fit(b, n):
    return b[:n] + b"\x36" * (n - len(b))


def sha512(*parts):
    h = hashlib.sha512()
    for p in parts:
        h.update(p)
    return h.digest()


def compound(streams):
    """A version 3 compound file, 512-byte sectors: the FAT sectors, the
    directory, then each stream in its own run of sectors (no mini stream:
    the cutoff is 0)."""
    runs = [(len(d) + 511) // 512 for _, d in streams]
    data_sectors = sum(runs)
    fat_sectors = 1
    while fat_sectors * 128 < fat_sectors + 1 + data_sectors:
        fat_sectors += 1
    fat = [0xFFFFFFFD] * fat_sectors + [0xFFFFFFFE]  # the FAT sectors, then the directory
    starts = []
    for n in runs:
        start = len(fat)
        starts.append(start)
        fat += [start + i + 1 for i in range(n - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (fat_sectors * 128 - len(fat))
    directory = bytearray(512)

    def entry(i, name, kind, right, child, start, size):
        at = i * 128
        encoded = name.encode("utf-16-le")
        directory[at:at + len(encoded)] = encoded
        struct.pack_into("<HB", directory, at + 0x40, len(encoded) + 2, kind)
        struct.pack_into("<III", directory, at + 0x44, 0xFFFFFFFF, right, child)
        struct.pack_into("<II", directory, at + 0x74, start, size)

    entry(0, "Root Entry", 5, 0xFFFFFFFF, 1, 0xFFFFFFFE, 0)
    for i, (name, d) in enumerate(streams):
        entry(i + 1, name, 2, i + 2 if i + 1 < len(streams) else 0xFFFFFFFF, 0xFFFFFFFF, starts[i], len(d))
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9)
    struct.pack_into("<H", header, 0x20, 6)
    struct.pack_into("<IIIIIIII", header, 0x2C, fat_sectors, fat_sectors, 0, 0, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    for i in range(109):
        struct.pack_into("<I", header, 0x4C + 4 * i, i if i < fat_sectors else 0xFFFFFFFF)
    out = bytes(header) + struct.pack("<%dI" % len(fat), *fat) + bytes(directory)
    for _, d in streams:
        out += d + b"\0" * (-len(d) % 512)
    return out


def agile(plain, password, spin, header_spin=None):
    """`plain` encrypted as Excel's Agile encryption does it; `header_spin`
    is written in place of the rounds used."""
    data_salt, key_salt, package_key, verifier = b"d" * 16, b"k" * 16, b"K" * 32, b"v" * 16
    h = sha512(key_salt, password.encode("utf-16-le"))
    for i in range(spin):
        h = sha512(struct.pack("<I", i), h)
    iv = fit(key_salt, 16)

    def enc(block, value):
        return aes_cbc(fit(sha512(h, block), 32), iv, value)

    hash_input = enc(b"\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", verifier)
    hash_value = enc(b"\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", sha512(verifier))
    key_value = enc(b"\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", package_key)
    package = struct.pack("<Q", len(plain))
    for seg, at in enumerate(range(0, len(plain), 4096)):
        package += aes_cbc(package_key, fit(sha512(data_salt, struct.pack("<I", seg)), 16), plain[at:at + 4096])

    def params(salt):
        return ('saltSize="16" blockSize="16" keyBits="256" hashSize="64" cipherAlgorithm="AES" '
                'cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" saltValue="%s"' % base64.b64encode(salt).decode())

    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<keyData %s/><keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<p:encryptedKey spinCount="%d" %s encryptedVerifierHashInput="%s" encryptedVerifierHashValue="%s" '
           'encryptedKeyValue="%s"/></keyEncryptor></keyEncryptors></encryption>'
           % (params(data_salt), spin if header_spin is None else header_spin, params(key_salt), base64.b64encode(hash_input).decode(),
              base64.b64encode(hash_value).decode(), base64.b64encode(key_value).decode()))
    info = b"\x04\x00\x04\x00\x40\x00\x00\x00" + xml.encode()
    return compound([("EncryptionInfo", info), ("EncryptedPackage", package)])


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    plain = book('<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>write-protected</t></is></c></row></sheetData>')
    write("write_protected.xlsx", agile(plain, DEFAULT_PASSWORD, 100000))
    write("write_protected_slow.xlsx", agile(plain, DEFAULT_PASSWORD, 10000000))
    write("spin_beyond_limit.xlsx", agile(plain, DEFAULT_PASSWORD, 1, header_spin=4000000000))
    write("lambda_calls.xlsx", book(
        '<sheetData><row r="1"><c r="A1"><f>myfn(3)</f><v>6</v></c></row></sheetData>',
        '<definedNames><definedName name="MyFn">_xlfn.LAMBDA(_xlpm.x,_xlpm.x*2)</definedName></definedNames>'))
    styles = ('<styleSheet xmlns="%s"><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
              '<fill><gradientFill degree="90"><stop position="0"><color rgb="FFFF0000"/></stop>'
              '<stop position="1"><color rgb="FF0000FF"/></stop></gradientFill></fill></fills>'
              '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
              '<xf numFmtId="0" fontId="0" fillId="2" borderId="0" xfId="0" applyFill="1"/></cellXfs>'
              '<dxfs count="1"><dxf><fill><patternFill><fgColor rgb="FF00B050"/></patternFill></fill></dxf></dxfs>'
              '</styleSheet>' % fx.MAIN)
    write("fills.xlsx", book(
        '<sheetData><row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1"><v>5</v></c></row></sheetData>'
        '<conditionalFormatting sqref="B1"><cfRule type="cellIs" dxfId="0" priority="1" operator="greaterThan">'
        '<formula>1</formula></cfRule></conditionalFormatting>', styles=styles))

    write("print_ranges.xlsx", print_ranges_book())


def print_ranges_book():
    return book(
        '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>first range</t></is></c></row>'
        '<row r="21"><c r="E21" t="inlineStr"><is><t>second range</t></is></c></row></sheetData>'
        '<pageSetup pageOrder="overThenDown"/>',
        '<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">'
        'Sheet1!$A$1:$C$10,Sheet1!$E$21:$F$30</definedName></definedNames>')


if __name__ == "__main__":
    main()
