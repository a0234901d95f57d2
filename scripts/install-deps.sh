#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only those
# that are missing. Quiet when everything is there; safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
  libserialport-dev libcurl4-openssl-dev libpng-dev libjpeg-dev zlib1g-dev nlohmann-json3-dev
  libsqlite3-dev libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev libqhull-dev
  python3-pyftpdlib python3-openssl xvfb xclip imagemagick poppler-utils tzdata
  desktop-file-utils appstream libxml2-utils shared-mime-info xdg-utils man-db help2man lintian dpkg-dev fakeroot file
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
