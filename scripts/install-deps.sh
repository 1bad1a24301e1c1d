#!/usr/bin/env bash
# Installs the Debian packages the clock needs:
#   install-deps.sh run    building and running the window (make run)
#   install-deps.sh test   that and everything the tests and the other builds
#                          need, with the web tests' npm packages from their
#                          committed lockfile (make test)
#   install-deps.sh cross ARCH
#                          building the program for another Debian
#                          architecture, arm64 or armhf (make package ARCH=...)
# Run as root it installs what is missing with apt-get; otherwise it prints the
# one command that does it and stops.
set -euo pipefail
purpose=${1:-test}

# The Raspberry Pi's architectures: Debian's cross compilers, and the
# libraries of the architecture beside the machine's own (multiarch).
cross_architectures=()
case $purpose in
  test) cross_architectures=(arm64 armhf) ;;
  cross) cross_architectures=("${2:?usage: install-deps.sh cross arm64|armhf}") ;;
esac

packages=(build-essential cmake pkg-config libsdl2-dev libwayland-dev libpng-dev zlib1g-dev)
if [ "$purpose" = test ]; then
  packages+=(
    googletest libgtest-dev libbenchmark-dev valgrind
    xvfb xdotool x11-utils time libx11-dev xscreensaver util-linux
    sway cage grim wtype xwayland jq
    tmux bsdutils xterm
    clang libclang-rt-14-dev
    imagemagick desktop-file-utils appstream lintian man-db x11-xserver-utils libxfixes-dev libxss-dev openbox
    emscripten nodejs chromium
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 nsis
  )
  # The cross builds' tests run their programs under qemu-user.
  packages+=(qemu-user)
  # Debian's nodejs comes without npm; a Node.js that brings its own keeps it.
  command -v npm >/dev/null || packages+=(npm)
fi
# pkgconf of the architecture brings its <triple>-pkg-config, which the
# cross toolchain file names; libstdc++6 of it is what qemu-user's runs load.
for architecture in "${cross_architectures[@]}"; do
  packages+=("crossbuild-essential-$architecture" "libpng-dev:$architecture" "libsdl2-dev:$architecture"
    "zlib1g-dev:$architecture" "pkgconf:$architecture" "libstdc++6:$architecture")
done
new_architectures=()
for architecture in "${cross_architectures[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$architecture" || new_architectures+=("$architecture")
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    for architecture in "${new_architectures[@]}"; do dpkg --add-architecture "$architecture"; done
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages: ${missing[*]}" >&2
    if [ ${#new_architectures[@]} -gt 0 ]; then
      echo "Add their architectures with:  for a in ${new_architectures[*]}; do sudo dpkg --add-architecture \$a; done; sudo apt-get update" >&2
    fi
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
