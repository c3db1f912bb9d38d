#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  # toolchain
  g++ make cmake ninja-build pkg-config ccache
  # LLVM's linker: links the sanitized test programs in half the time
  lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # Python's zipfile: the independent reader the zip tests check our zip64 packages with
  python3
  # libraries
  nlohmann-json3-dev libicu-dev zlib1g-dev libexpat1-dev libssl-dev libre2-dev
  # whole-buffer deflate and inflate of zip entries (zlib is the fallback)
  libdeflate-dev
  libfreetype-dev libfontconfig-dev
  # text shaping (Arabic joining, marks, ligatures) and the subsets of the
  # faces PDFs embed (HarfBuzz with hb-subset); bidirectional order is ICU's
  libharfbuzz-dev
  # the installer: minisign signatures of the update feed, downloads
  libsodium-dev libcurl4-openssl-dev
  # the add-in's signed-in session in the desktop keyring (Secret Service)
  libsecret-1-dev
  # the toolkit's painter and its image files
  libcairo2-dev libpng-dev libjpeg62-turbo-dev
  # the add-in's ribbon icons, drawn from SVG text
  librsvg2-dev
  # the toolkit's window backend (tests run it under the dummy video driver)
  libsdl2-dev
  # fonts the text measuring relies on
  fonts-liberation fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core
  # the toolkit's fallback faces for scripts the Latin faces lack: Chinese,
  # Japanese and Korean (Noto Sans CJK), Thai (TLWG), Hebrew (Culmus)
  fonts-noto-cjk fonts-thai-tlwg culmus
  # generators of committed test data (scripts/gen-test-fonts.py, gen-text-width-table.py)
  python3-fonttools
  # the office suite that opens the .pptx files we write (the consumer test
  # converts them to PDF), and the PDF tools that count and render its pages
  libreoffice-impress-nogui poppler-utils
  # LibreOffice Calc and its Python bridge: the consumer checks open the
  # workbooks we write in Calc and read back what Calc found
  libreoffice-calc-nogui python3-uno
  # rsvg-convert, to look at the engine's SVG drawings as PNG pictures
  librsvg2-bin
  # the system word list the spreadsheet's spelling check reads
  wamerican
  # the spreadsheet program's printing: CUPS's lp and lpstat
  cups-client
  # the desktop's file dialogs through the XDG desktop portal on the session
  # bus (D-Bus); dbus-daemon, for the tests' private bus with a stand-in portal
  libdbus-1-dev dbus
  # the desktop's file and colour dialogs of the spreadsheet program where no
  # portal answers (without it, or without a display, the window draws its
  # own file dialog)
  zenity
)

# `install-deps.sh fuzz` adds what `make fuzz` needs: clang and its libFuzzer.
# `install-deps.sh reference` adds what only the scripts that make the
# committed reference tables run: minisign.
case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  reference) packages+=(minisign) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
