#!/usr/bin/env bash
# Installs the Debian packages that building and testing the clock need.
# Run as root it installs what is missing with apt-get; otherwise it prints the
# one command that does it and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils time libx11-dev
  clang libclang-rt-14-dev
  imagemagick desktop-file-utils appstream lintian man-db x11-xserver-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
