#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and run.
# Checks each package first and runs apt only when something is missing, so a
# machine that has everything returns at once.
#
# Add new build or run-time dependencies to ZORVA_PACKAGES below, nowhere else.
set -euo pipefail

ZORVA_PACKAGES=(
  # tool chain
  build-essential cmake ninja-build pkg-config
  # Qt 6 (Core, Gui, Widgets, PrintSupport, Network come with qt6-base-dev)
  qt6-base-dev qt6-serialport-dev libqt6printsupport6 libgl-dev
  # Qt's own texts (the print dialog, the system dialogs' buttons) in Portuguese
  qt6-translations-l10n
  # database: client library and the local server the stand-in ERP runs on
  libpq-dev postgresql-15 postgresql-contrib
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # libraries used by the plug-ins
  nlohmann-json3-dev libqpdf-dev qpdf libxlsxwriter-dev libzint-dev openssl
  # the mail client (SMTP, TLS) and the sealing of stored secrets
  libcurl4-openssl-dev libssl-dev
  # PDF checks in the tests, headless display, a font with the Portuguese glyphs
  poppler-utils xvfb xauth fonts-dejavu-core
  # barcodes of printed slips read back in the tests (zbarimg)
  zbar-tools
  # Arial-compatible metrics for the report layouts
  fonts-liberation2
  # the print spooler the text printer sends its jobs to (scheduler, lp and lpadmin)
  cups cups-bsd cups-client
)

missing=()
for pkg in "${ZORVA_PACKAGES[@]}"; do
  # dpkg -s also succeeds for packages removed with their configuration left
  # behind, so look at the status line itself.
  if ! dpkg -s "$pkg" 2>/dev/null | grep -q '^Status: install ok installed$'; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=()
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
