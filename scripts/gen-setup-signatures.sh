#!/usr/bin/env bash
# Makes the installer's signed test data with Debian's minisign (an
# implementation apart from ours): two test key pairs (made for the tests
# only, no password), a stand-in setup program and a stand-in package, the
# signed feed payloads the update tests read, and their signatures.
# Outputs go to install/tests/data/signed/ and are committed; run once
# (after `bash scripts/install-deps.sh reference`), again only to change them.
set -euo pipefail
cd "$(dirname "$0")/../install/tests/data"
rm -rf signed && mkdir signed && cd signed

minisign -G -f -W -p update-test.pub -s update-test.key -c "Korvagraph update key, tests only"
minisign -G -f -W -p other-test.pub -s other-test.key -c "another key, tests only"

# The releases offered: a setup program and a package of this platform.
printf '#!/bin/sh\n# stand-in setup of release 1.9.17\necho "setup 1.9.17 $1" >> "${KG_SETUP_TEST_MARKER:-/dev/null}"\nexit 0\n' > setup-1.9.17.exe
printf 'stand-in Windows Installer package of release 1.9.17\n' > update-1.9.17.msi
minisign -S -s update-test.key -m setup-1.9.17.exe -t "setup 1.9.17"
minisign -S -s update-test.key -m update-1.9.17.msi -t "package 1.9.17"
# The same setup signed with the other key.
minisign -S -s other-test.key -m setup-1.9.17.exe -x setup-1.9.17.exe.other.minisig -t "setup 1.9.17"
# A download of several read pieces. The tests make its bytes again by the
# same rule (byte i is (7 i + i / 8192) mod 251), so only its signature and
# SHA-256 are kept.
python3 - <<'PY'
import hashlib
data = bytes((7 * i + (i >> 13)) % 251 for i in range(3 * 2**20 + 4321))
open('large-download.bin', 'wb').write(data)
open('large-download.bin.sha256', 'w').write(hashlib.sha256(data).hexdigest() + "\n")
PY
minisign -S -s update-test.key -m large-download.bin -t "large download"
rm large-download.bin

# Feed payloads (the URLs name 127.0.0.1 without a port: the tests route
# them to their local server's port).
python3 - <<'PY'
import base64, hashlib, json
def sha(p): return hashlib.sha256(open(p, 'rb').read()).hexdigest()
def sig(p): return base64.b64encode(open(p, 'rb').read()).decode()
def payload(name, **changes):
    p = {
        "platform": "windows-x86_64", "brand": "korvagraph", "channel": "production",
        "expires": 4102444800, "version": "1.9.17", "min_version": "1.9.0",
        "platforms": {"windows-x86_64": {
            "per_user": {"url": "http://127.0.0.1/kg/setup-1.9.17.exe", "sha256": sha("setup-1.9.17.exe"),
                         "signature": sig("setup-1.9.17.exe.minisig")},
            "per_machine": {"url": "http://127.0.0.1/kg/update-1.9.17.msi", "sha256": sha("update-1.9.17.msi"),
                            "signature": sig("update-1.9.17.msi.minisig")}}}}
    for k, v in changes.items():
        if k == "per_user": p["platforms"]["windows-x86_64"]["per_user"].update(v)
        else: p[k] = v
    open(name, 'w').write(json.dumps(p, indent=1) + "\n")
payload("payload-ok.json")
payload("payload-wrong-platform.json", platform="windows-arm64")
payload("payload-wrong-sha.json", per_user={"sha256": "0" * 64})
payload("payload-installer-other-key.json", per_user={"signature": sig("setup-1.9.17.exe.other.minisig")})
payload("payload-no-installer-signature.json", per_user={"signature": ""})
payload("payload-other-host.json", per_user={"url": "https://downloads.example.net/kg/setup-1.9.17.exe"})
PY
for p in payload-*.json; do
  minisign -S -s update-test.key -m "$p" -t "feed $p"
done
minisign -S -s other-test.key -m payload-ok.json -x payload-ok.json.other.minisig -t "feed"
minisign -S -l -s update-test.key -m payload-ok.json -x payload-ok.json.legacy.minisig -t "feed"
