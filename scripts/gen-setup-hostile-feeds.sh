#!/usr/bin/env bash
# Signs further feed payloads for the updater's tests against a broken or
# hostile release: versions that are no release, a version that is a path,
# a member written twice. They are signed with the committed test key of
# gen-setup-signatures.sh by Debian's minisign (an implementation apart from
# ours), so a test sees each refused for what it says, not for its signature.
# Outputs go to install/tests/data/signed/ and are committed; run once
# (after `bash scripts/install-deps.sh reference`), again only to change them.
set -euo pipefail
cd "$(dirname "$0")/../install/tests/data/signed"

python3 - <<'PY'
import base64, hashlib, json
def sha(p): return hashlib.sha256(open(p, 'rb').read()).hexdigest()
def sig(p): return base64.b64encode(open(p, 'rb').read()).decode()
def payload(version):
    return {
        "platform": "windows-x86_64", "brand": "korvagraph", "channel": "production",
        "expires": 4102444800, "version": version,
        "platforms": {"windows-x86_64": {
            "per_user": {"url": "http://127.0.0.1/kg/setup-1.9.17.exe", "sha256": sha("setup-1.9.17.exe"),
                         "signature": sig("setup-1.9.17.exe.minisig")}}}}
# Versions that name no release: each is refused before anything is
# downloaded or a file name is made of it.
versions = {
    "negative": "-1.9.17",
    "suffixed": "1.9.17-beta",
    "past-32-bits": "1.4294967296",
    "parent-path": "../../../victim",
    "absolute-path": "/tmp/victim",
    "huge-number": "9" * 100000,
    # Dotted numbers, but far past a file name's 255 bytes.
    "too-long": ".".join(["1"] * 200),
}
for name, version in versions.items():
    open(f"payload-version-{name}.json", 'w').write(json.dumps(payload(version), indent=1) + "\n")
# A member written twice: readers differ on which one counts, so the
# signed text says two things at once.
text = json.dumps(payload("1.9.17"), indent=1)
text = text.replace('"version": "1.9.17",', '"version": "1.9.17",\n "version": "9.9.9",')
open("payload-duplicate-version.json", 'w').write(text + "\n")
PY
for p in payload-version-*.json payload-duplicate-version.json; do
  minisign -S -s update-test.key -m "$p" -t "feed $p"
done
