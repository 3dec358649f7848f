#!/usr/bin/env bash
# Installs the Debian 12 packages Kestrova needs; does nothing when they are all there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libzint-dev libcurl4-openssl-dev libsodium-dev
  qt6-qpa-plugins qt6-translations-l10n
  zbar-tools poppler-utils xvfb xauth fonts-dejavu-core
  qt6-charts-dev
  python3 python3-pyftpdlib python3-openssl python3-aiosmtpd openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
