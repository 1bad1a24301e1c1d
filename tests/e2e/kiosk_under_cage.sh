#!/usr/bin/env bash
# The kiosk's command under cage, with no X display: the picture full
# screen, at the largest whole multiple between black bars, showing the
# headless host's pixels (every pixel that does not change from 2 s to 8 s).
# Debian's cage draws nothing past its first frame on wlroots' headless
# backend, so cage runs as a window filling sway's headless 1920 x 1080
# output, through wlroots' Wayland backend, and grim captures sway's output.
#
# usage: kiosk_under_cage.sh PATH-TO-DEBTCLOCK PATH-TO-STEADY_PIXELS PATH-TO-UNIT
set -u

usage="usage: kiosk_under_cage.sh PATH-TO-DEBTCLOCK PATH-TO-STEADY_PIXELS PATH-TO-UNIT"
binary=$(realpath "${1:?$usage}")
steady_pixels=$(realpath "${2:?$usage}")
unit=${3:?$usage}
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=wayland_session.sh
source "$(dirname "$0")/wayland_session.sh"
need_tools sway cage grim setpriv
copy_program "$binary"

# The unit's own command line: cage's options, then the clock's.
command=$(sed -n 's/^ExecStart=//p' "$unit")
[[ $command == "/usr/bin/cage "*" -- /usr/bin/debtclock "* ]] ||
  fail "the unit runs no debtclock under cage: $command"
read -ra cage_options <<<"${command%% -- *}"
read -ra clock_options <<<"${command#* -- /usr/bin/debtclock }"

shots=()
script=""
for tenths in $(seq 20 5 80); do
  shots+=("$work/main$tenths.png")
  script+="$((tenths / 10)).$((tenths % 10)) screenshot main$tenths.png"$'\n'
done
headless_shots "$binary" "${script}8 end"

printf 'output HEADLESS-1 resolution 1920x1080\ndefault_border none\n' >"$work/sway.conf"
chmod 0644 "$work/sway.conf"
start_compositor sway -c "$work/sway.conf"
exec_as_nobody env WLR_BACKENDS=wayland "${cage_options[@]}" -- "$work/debtclock" \
  "${clock_options[@]}" --clock "$clock" >"$work/cage.log" 2>&1 &
program_pid=$!
sleep 5
capture kiosk.png
# Scale 2 in 1920 x 1080: 1280 x 960, centred.
"$steady_pixels" "$work/home/kiosk.png" 320 60 2 "${shots[@]}" >"$work/compared.txt" ||
  fail "the kiosk's screen differs from the headless host's: $(cat "$work/compared.txt")
$(tail -5 "$work/cage.log")"
cat "$work/compared.txt"
[[ -e $work/home/.local/share/debtclock ]] ||
  fail "--user-data kept no data folder in the user's home"
echo PASS
