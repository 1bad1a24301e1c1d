#!/usr/bin/env bash
# Installs the Debian packages the clock needs:
#   install-deps.sh run    building and running the window (make run)
#   install-deps.sh test   that and everything the tests and the other builds
#                          need, with the web tests' npm packages from their
#                          committed lockfile (make test)
# Run as root it installs what is missing with apt-get; otherwise it prints the
# one command that does it and stops.
set -euo pipefail
purpose=${1:-test}

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev)
if [ "$purpose" = test ]; then
  packages+=(
    googletest libgtest-dev libbenchmark-dev
    xvfb xdotool x11-utils time libx11-dev
    tmux bsdutils xterm
    clang libclang-rt-14-dev
    imagemagick desktop-file-utils appstream lintian man-db x11-xserver-utils libxfixes-dev libxss-dev openbox
    emscripten nodejs chromium
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis
  )
  # Debian's nodejs comes without npm; a Node.js that brings its own keeps it.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

[ "$purpose" = test ] || exit 0

# puppeteer-core (it drives Debian's chromium and downloads no browser) and
# pako, again whenever the lockfile changes.
web_tests="$(dirname "$0")/../tests/web"
if [ ! "$web_tests/node_modules/.package-lock.json" -nt "$web_tests/package-lock.json" ]; then
  npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
fi
