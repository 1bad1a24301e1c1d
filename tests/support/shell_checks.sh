# shellcheck shell=bash
# The two helpers every shell test uses. Sourced.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need_tools() {  # fails unless every command named is installed
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}
