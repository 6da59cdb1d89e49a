#!/usr/bin/env bash
# Makes every sound of the game with sox: short effects and the looping background tune.
# The results live in assets/audio and are committed; run this again only to change a sound.
#   tools/make_sounds.sh [output folder]     (default: assets/audio)
# Everything is 22.05 kHz mono 16-bit WAV. Notes are written as semitones from A4 (%0 = 440 Hz).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v sox >/dev/null 2>&1 || { echo "sox is needed: apt-get install -y sox" >&2; exit 1; }

OUT=${1:-assets/audio}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

FMT=(-r 22050 -c 1 -b 16)
n=0
# tone LEN SYNTH-ARGS... [-- EFFECTS...]: a new temporary sound; its path is left in $TONE.
tone() {
    local len=$1
    shift
    local gen=() fx=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do gen+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    fx=("$@")
    n=$((n + 1))
    TONE="$TMP/p$n.wav"
    sox -R -n "${FMT[@]}" "$TONE" synth "$len" "${gen[@]}" "${fx[@]}"
}
# mix OUT IN...: IN mixed together (a single input is copied).
mix() {
    local out=$1
    shift
    if [ $# -eq 1 ]; then cp "$1" "$out"; else sox -R -m "$@" "${FMT[@]}" "$out"; fi
}
# finish NAME IN [PEAK_DB]: normalised into the output folder.
finish() {
    sox -R "$2" "${FMT[@]}" "$OUT/$1" gain -n "${3:--3}"
}

# ---- effects ------------------------------------------------------------------------------

# place.wav: an item set down on wood, a soft low tock.
tone 0.09 sine 620-380 -- fade q 0.001 0.09 0.085; a=$TONE
tone 0.04 brownnoise -- lowpass 1400 fade q 0 0.04 0.038 vol 0.35; b=$TONE
mix "$TMP/place.wav" "$a" "$b"
finish place.wav "$TMP/place.wav" -4

# cash_note.wav: a paper note swished across the counter.
tone 0.26 pinknoise -- sinc 1800-7000 tremolo 32 45 fade q 0.07 0.26 0.16
finish cash_note.wav "$TONE" -6

# coins.wav: a few metallic clinks, each with its bell-like overtone.
clinks=()
for c in "0 2640" "0.07 3170" "0.15 2890"; do
    set -- $c
    tone 0.18 sine "$2" -- fade q 0.001 0.18 0.17 pad "$1"; x=$TONE
    tone 0.12 sine "$(echo "$2 * 2.76" | bc)" -- fade q 0.001 0.12 0.115 vol 0.4 pad "$1"; y=$TONE
    mix "$TMP/clink$1.wav" "$x" "$y"
    clinks+=("$TMP/clink$1.wav")
done
mix "$TMP/coins.wav" "${clinks[@]}"
finish coins.wav "$TMP/coins.wav" -5

# note SEMITONES LEN DELAY: a soft bell note (fundamental and octave) after DELAY seconds.
note() {
    local s=$1 len=$2 delay=$3
    tone "$len" sine "%$s" -- fade q 0.004 "$len" "$(echo "$len * 0.9" | bc)" pad "$delay"
    local f=$TONE
    tone "$len" sine "%$((s + 12))" -- fade q 0.002 "$len" "$(echo "$len * 0.6" | bc)" vol 0.3 pad "$delay"
    mix "$TMP/note$n.wav" "$f" "$TONE"
    NOTE="$TMP/note$n.wav"
}

# payment_complete.wav: a cheerful two-note chime, C6 then E6.
note 15 0.35 0; n1=$NOTE
note 19 0.5 0.13; n2=$NOTE
mix "$TMP/pay.wav" "$n1" "$n2"
finish payment_complete.wav "$TMP/pay.wav" -4

# card_key.wav: the keypad's short beep.
tone 0.07 sine 1250 -- fade 0.004 0.07 0.02
finish card_key.wav "$TONE" -8

# card_complete.wav: a rising three-note chime, C5 E5 G5.
note 3 0.3 0; c1=$NOTE
note 7 0.3 0.1; c2=$NOTE
note 10 0.55 0.2; c3=$NOTE
mix "$TMP/card.wav" "$c1" "$c2" "$c3"
finish card_complete.wav "$TMP/card.wav" -4

# clear.wav: a short downward blip.
tone 0.12 sine 900-380 -- fade 0.005 0.12 0.05
finish clear.wav "$TONE" -7

# box_thump.wav: a cardboard flap or box, a muffled thump with a little rustle.
tone 0.16 sine 120-70 -- fade q 0.002 0.16 0.15; a=$TONE
tone 0.1 brownnoise -- lowpass 700 fade q 0.001 0.1 0.095 vol 0.6; b=$TONE
tone 0.08 pinknoise -- sinc 2000-6000 fade q 0.001 0.08 0.075 vol 0.12; c=$TONE
mix "$TMP/box.wav" "$a" "$b" "$c"
finish box_thump.wav "$TMP/box.wav" -4

# picked.wav: a short pop.
tone 0.06 sine 380-1150 -- fade q 0.002 0.06 0.05
finish picked.wav "$TONE" -6

# throw.wav: a whoosh through the air.
tone 0.42 pinknoise -- sinc 250-2600 fade h 0.18 0.42 0.22 tremolo 9 20
finish throw.wav "$TONE" -6

# price_tick.wav: the price slider's tick.
tone 0.025 sine 2600 -- fade q 0.0005 0.025 0.022; a=$TONE
tone 0.01 whitenoise -- vol 0.3 highpass 3000 fade q 0 0.01 0.009; b=$TONE
mix "$TMP/tick.wav" "$a" "$b"
finish price_tick.wav "$TMP/tick.wav" -9

# collect.wav: a paper bag picked up, a soft rustle.
tone 0.3 brownnoise -- sinc 600-5000 tremolo 17 60 fade q 0.03 0.3 0.2
finish collect.wav "$TONE" -8

# voice_sample.wav: a line of the story's voices ("Okay, thanks!", made by make_voices.sh) at
# this rate: what the settings panel plays when the voice volume is let go.
sox -R assets/voices/line7_lily.wav "${FMT[@]}" "$TMP/voice.wav"
finish voice_sample.wav "$TMP/voice.wav" -3

# ---- background tune ----------------------------------------------------------------------
# Eight bars of three seconds (C, Am, F, G twice) with a soft pad, a bass and a plucked line,
# 24 seconds in all. It is rendered twice over and the second pass is kept, so the echo of the
# end flows into the start and the loop has no seam.

BAR=3
chords=("-9 -5 -2" "-12 -9 -5" "-16 -12 -9" "-14 -10 -7")
bass=(-21 -24 -28 -26)
melody=(
    "7 10 15 10 7 5" "3 7 12 7 3 2" "0 3 8 3 0 3" "2 5 10 5 2 5"
    "10 7 3 7 10 12" "12 7 3 7 12 10" "8 3 0 3 8 7" "5 2 -2 2 5 2"
)
bars=()
for i in 0 1 2 3 4 5 6 7; do
    c=$((i % 4))
    voices=()
    for s in ${chords[$c]}; do
        tone "$BAR" triangle "%$s" -- lowpass 1200 fade h 0.6 "$BAR" 0.8
        voices+=("$TONE")
    done
    tone "$BAR" sine "%${bass[$c]}" -- fade h 0.05 "$BAR" 0.6
    voices+=("$TONE")
    mix "$TMP/pad$i.wav" "${voices[@]}"

    line=()
    for s in ${melody[$i]}; do
        tone 0.5 pluck "%$s" -- lowpass 2500 fade q 0.005 0.5 0.3
        line+=("$TONE")
    done
    sox -R "${line[@]}" "$TMP/line$i.wav"
    sox -R -m -v 0.7 "$TMP/pad$i.wav" -v 0.4 "$TMP/line$i.wav" "${FMT[@]}" "$TMP/bar$i.wav"
    bars+=("$TMP/bar$i.wav")
done
# music_sample.wav: the first bar alone, fading out: what the settings panel plays when the
# music volume is let go.
sox -R "$TMP/bar0.wav" "${FMT[@]}" "$TMP/sample.wav" reverb 45 50 80 trim 0 1.8 fade h 0 1.8 0.9
finish music_sample.wav "$TMP/sample.wav" -6

sox -R "${bars[@]}" "$TMP/pass.wav"
sox -R "$TMP/pass.wav" "$TMP/pass.wav" "$TMP/twice.wav"
sox -R -V1 "$TMP/twice.wav" "${FMT[@]}" "$TMP/loop.wav" gain -4 reverb 45 50 80 trim $((BAR * 8)) $((BAR * 8))
finish background.wav "$TMP/loop.wav" -6

ls -l "$OUT"
