#!/usr/bin/env bash
# Fails on any include of the program's own headers that runs upward or
# sideways across the layers, naming the file and the line: main on the
# layers of src/layers.txt, each on those listed before it; hosts on the
# platform alone.
# A file may include its own layer and any layer below it in that line; a
# header at the top of src/ belongs to main. Each host has a folder of its
# own under hosts/ and includes no other host's folder: only what several
# hosts share (hosts/shared) and the operating system's services
# (hosts/system, implemented in hosts/system/posix and hosts/system/windows).
# What the hosts share uses the services' interface alone, never an
# implementation, and an implementation uses only the interface: a file of
# hosts/shared that includes an implementation's header, an operating
# system's own header, or names what an implementation's header declares
# (calls into it through the link) fails too.
# Own headers are included with quotes, so that no include slips past this
# check with angle brackets. Only hosts meet the operating system: no other
# file includes a system header (<unistd.h>, <sys/stat.h>).
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}
layers=$(grep -v '^#' "$(dirname "$0")/../../src/layers.txt" | tr '\n' ' ')
cd "$src"
own_top=$(find . -maxdepth 1 -name '*.h' -printf '%f ')
# What the headers of the system's implementations declare at their top
# level, as NAME=HEADER: classes, structs and functions.
declared=$({ find hosts/system -mindepth 2 -name '*.h' 2>/dev/null || true; } | sort | xargs -r awk '
  /^(class|struct) [A-Za-z_][A-Za-z0-9_]*/ { split($2, n, /[^A-Za-z0-9_]/); print n[1] "=" FILENAME }
  /^[A-Za-z][A-Za-z0-9_:<>,*& ]*[ *&][A-Za-z_][A-Za-z0-9_]*\(/ && !/^(class|struct|namespace|using|return) / {
    name = $0; sub(/\(.*/, "", name); sub(/.*[ *&]/, "", name); print name "=" FILENAME
  }' | tr '\n' ' ')
find . -path ./CMakeLists.txt -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort |
  sed 's#^\./##' | xargs awk -v own_top="$own_top" -v layers="$layers" -v declared="$declared" '
    BEGIN {
      split(layers, order, " ")
      for (i in order) rank[order[i]] = i
      rank["main"] = 99
      split(own_top, tops, " ")
      for (i in tops) top[tops[i]] = 1
      n = split(declared, pairs, " ")
      for (i = 1; i <= n; ++i) {
        eq = index(pairs[i], "=")
        implemented[substr(pairs[i], 1, eq - 1)] = substr(pairs[i], eq + 1)
      }
      # The headers of the operating systems, which only hosts/system and the
      # hosts include.
      split("unistd.h fcntl.h poll.h signal.h termios.h dlfcn.h pwd.h dirent.h windows.h io.h", os, " ")
      for (i in os) osHeader[os[i]] = 1
      # What each part under hosts/ that is no host may use besides the platform.
      uses["hosts/system"] = ""
      uses["hosts/system/posix"] = "hosts/system"
      uses["hosts/system/windows"] = "hosts/system"
      uses["hosts/shared"] = "hosts/system"
    }
    # The layer of a path: its folder under src/, hosts/NAME for a host or
    # what the hosts share, hosts/system/OS for the services of one system.
    function layerOf(path,    parts, n) {
      n = split(path, parts, "/")
      if (n == 1) return "main"
      if (parts[1] != "hosts") return parts[1]
      if (n < 3) return "hosts"
      if (parts[2] == "system" && n >= 4) return "hosts/system/" parts[3]
      return "hosts/" parts[2]
    }
    function allowed(from, to) {
      if (to == from || from == "main") return 1
      if (from ~ /^hosts\//) {
        if (to == "platform") return 1
        if (from in uses) return to == uses[from]
        return to == "hosts/shared" || to ~ /^hosts\/system/
      }
      return (to in rank) && rank[to] < rank[from]
    }
    FNR == 1 {
      layer = layerOf(FILENAME)
      if (layer !~ /^hosts\/./ && !(layer in rank)) {
        printf "%s: is in no layer\n", FILENAME; bad = 1
      }
    }
    /^[ \t]*#[ \t]*include[ \t]*</ {
      header = $0
      sub(/^[^<]*</, "", header); sub(/>.*$/, "", header)
      first = (header ~ /\//) ? substr(header, 1, index(header, "/") - 1) : ""
      if (first in rank || first == "hosts" || header in top) {
        printf "%s:%d: includes <%s>: the program'"'"'s own headers are included with quotes\n", FILENAME, FNR, header
        bad = 1
      } else if (header ~ /\.h$/ && layer !~ /^hosts\//) {
        printf "%s:%d: includes <%s>: only hosts may include a system header\n", FILENAME, FNR, header
        bad = 1
      } else if (layer == "hosts/shared" && (header in osHeader || header ~ /^sys\//)) {
        printf "%s:%d: includes <%s>: hosts/shared meets the system through hosts/system\n", FILENAME, FNR, header
        bad = 1
      }
    }
    # A name an implementation of the system declares, in what the hosts
    # share: a call into it that no include shows.
    layer == "hosts/shared" && !/^[ \t]*#/ {
      code = $0
      sub(/\/\/.*/, "", code); gsub(/"([^"\\]|\\.)*"/, "", code)
      m = split(code, words, /[^A-Za-z0-9_]+/)
      for (i = 1; i <= m; ++i)
        if (words[i] in implemented && !((FILENAME, words[i]) in named)) {
          named[FILENAME, words[i]] = 1
          printf "%s:%d: uses %s of %s: hosts/shared may use no implementation of the system\n", FILENAME, FNR, words[i], implemented[words[i]]
          bad = 1
        }
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      header = $0
      sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      target = layerOf(header)
      if (!allowed(layer, target)) {
        printf "%s:%d: includes \"%s\": %s may not include %s\n", FILENAME, FNR, header, layer, target
        bad = 1
      }
    }
    END { exit bad }'
