#!/usr/bin/env bash
# The include check passes on the program's sources and, on a small tree with
# includes planted across the layers, fails naming each one.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/check_layers.sh" "$here/../../src" || exit 1
out=$("$here/check_layers.sh" "$here/planted") && { echo "planted includes were not caught"; exit 1; }
diff <(echo "$out") "$here/planted/expected.txt" || { echo "the planted includes were reported otherwise"; exit 1; }
# docs/layout.md draws the layers top first, in the order of src/layers.txt.
layers=$(grep -v '^#' "$here/../../src/layers.txt")
drawn=$(grep -oE '^ +src/[a-z]+/' "$here/../../docs/layout.md" | sed 's#^ *src/##; s#/$##' |
  grep -xF "$layers" || true)
diff <(echo "$layers" | tac) <(echo "$drawn") ||
  { echo "docs/layout.md draws the layers otherwise than src/layers.txt"; exit 1; }
