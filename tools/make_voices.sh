#!/usr/bin/env bash
# Speaks the seven lines of the shop-buying talk with espeak-ng, in two voices (Lily, the player,
# and Robert, the seller), and writes them as small WAV files for the story scene.
# The results live in assets/voices and are committed; run this again only to change a line.
#   tools/make_voices.sh [output folder]     (default: assets/voices)
# Everything is 16 kHz mono 16-bit WAV, trimmed of leading and trailing silence; each clip fits
# within its line's time in the talk, since the next line's clip cuts it off (the third line is
# spoken faster to fit its two seconds).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed: apt-get install -y $tool" >&2; exit 1; }
done

OUT=${1:-assets/voices}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

LILY=(-v en-us+f3 -p 62 -s 195)
ROBERT=(-v en-gb+m3 -p 38 -s 175)

# say FILE VOICE-ARGS... -- TEXT: one line, spoken and cut to size.
say() {
    local file=$1
    shift
    local args=()
    while [ "$1" != "--" ]; do args+=("$1"); shift; done
    shift
    espeak-ng "${args[@]}" -w "$TMP/raw.wav" -- "$1"
    sox "$TMP/raw.wav" -r 16000 -c 1 -b 16 "$OUT/$file" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -n -2
}

say line1_lily.wav "${LILY[@]}" -- "Hi Robert, I am good."
say line2_robert.wav "${ROBERT[@]}" -- "Do you want to buy this shop?"
say line3_lily.wav "${LILY[@]}" -s 265 -- "Yes I want to buy this shop. How much is this?"
say line4_robert.wav "${ROBERT[@]}" -- "Four thousand dollars."
say line5_lily.wav "${LILY[@]}" -- "Oh, it's too much. I think three thousand dollars is enough."
say line6_robert.wav "${ROBERT[@]}" -- "Okay then, the deal is done at three thousand dollars."
say line7_lily.wav "${LILY[@]}" -- "Okay, thanks!"
ls -l "$OUT"
