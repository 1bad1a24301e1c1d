#!/usr/bin/env bash
# The window's bell: line input refuses an arrow key in the update dialog,
# and the tone (a square wave of about 800 Hz for about a tenth of a second)
# goes to SDL's audio, here its disk driver, which writes the samples to a
# file as a sound card would play them. The clock keeps reading every step on
# time meanwhile. With no audio device the bell is silent and says nothing;
# either way the text dump counts the beep.
#
# usage: bell_under_xvfb.sh PATH-TO-DEBTCLOCK
set -u

binary=${1:?usage: bell_under_xvfb.sh PATH-TO-DEBTCLOCK}
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
[[ -x $binary ]] || fail "no program at $binary"
need_tools Xvfb od awk timeout

start_xvfb 1024x768x24
echo "Xvfb on $DISPLAY"
printf '1 key h\n2 key u\n3 key up\n4 text\n5 end\n' >"$work/script"

# driver | what it stands for
drivers=(
  "disk|an audio device, written to a file"
  "no-such-driver|no audio device at all"
)
for entry in "${drivers[@]}"; do
  driver=${entry%%|*}
  echo "--- ${entry#*|}"
  rm -f "$work/audio.raw"
  SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$work/audio.raw" timeout 30 "$binary" \
    --clock "1993-03-15 12:00:00" --scale 1 --script "$work/script" --stats "$work/stats" \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
  ((status == 0)) || fail "the program ended with status $status: $(cat "$work/stderr")"
  check_beep_on_time "$work/stdout" "$work/stats" 4
  echo "every clock step read, the latest $late ms after it began"

  if [[ $driver == disk ]]; then
    [[ -s $work/audio.raw ]] || fail "no audio was written"
    # 16-bit mono at 44100 Hz, as the bell asks for: the tone's samples and
    # how often they change sign.
    read -r samples changes low high < <(od -An -v -td2 -w2 "$work/audio.raw" | awk '
      $1 != 0 { n++; if (prev != 0 && $1 != prev) c++; prev = $1; if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 }
      END { print n + 0, c + 0, lo + 0, hi + 0 }')
    awk -v n="$samples" 'BEGIN { exit !(n >= 0.09 * 44100 && n <= 0.11 * 44100) }' ||
      fail "the tone lasts $samples samples, not about a tenth of a second"
    hz=$(awk -v n="$samples" -v c="$changes" 'BEGIN { printf "%.0f", (c + 1) / 2 / (n / 44100) }')
    ((hz >= 780 && hz <= 820)) || fail "the tone is a wave of $hz Hz, not about 800"
    ((low == -high && high > 0)) || fail "the tone swings from $low to $high, not as a square wave"
    echo "the tone: $samples samples, $hz Hz, a square wave of +-$high"
  else
    [[ -s $work/stderr ]] && fail "without an audio device the program said: $(cat "$work/stderr")"
    echo "silent, and nothing said"
  fi
done
echo "PASS: the bell plays its tone without holding up the clock, and is silent without a device"
