#!/usr/bin/env bash
# Fails on any include of the program's own headers that runs upward or
# sideways across the layers, naming the file and the line:
#   main -> app -> screens -> views -> program -> platform;  hosts -> platform.
# A file may include its own layer and any layer below it in that line; a
# header at the top of src/ belongs to main. Only hosts meet the operating
# system: no other file includes a system header (<unistd.h>, <sys/stat.h>).
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
cd "$src"
find . -path ./CMakeLists.txt -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort |
  sed 's#^\./##' | xargs awk '
    BEGIN {
      split("platform program views screens app", order, " ")
      for (i in order) rank[order[i]] = i
      rank["main"] = 99
    }
    FNR == 1 {
      layer = (FILENAME ~ /\//) ? substr(FILENAME, 1, index(FILENAME, "/") - 1) : "main"
      if (layer != "hosts" && !(layer in rank)) {
        printf "%s: is in no layer\n", FILENAME; bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*<[^>]*\.h>/ && layer != "hosts" {
      header = $0
      sub(/^[^<]*/, "", header); sub(/>.*$/, ">", header)
      printf "%s:%d: includes %s: only hosts may include a system header\n", FILENAME, FNR, header
      bad = 1
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      header = $0
      sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      target = (header ~ /\//) ? substr(header, 1, index(header, "/") - 1) : "main"
      if (target == layer) next
      if (layer == "main") ok = 1
      else if (layer == "hosts") ok = (target == "platform")
      else ok = (target in rank) && rank[target] < rank[layer]
      if (!ok) {
        printf "%s:%d: includes \"%s\": %s may not include %s\n", FILENAME, FNR, header, layer, target
        bad = 1
      }
    }
    END { exit bad }'
