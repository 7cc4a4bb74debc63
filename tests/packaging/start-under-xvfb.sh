#!/usr/bin/env bash
# Starts an installed kokoromitoosu on a fresh Xvfb display with openbox, checks its windows
# with xdotool and ends it with Esc as a user would; exit 0 when everything behaved.
#
# usage: start-under-xvfb.sh PROGRAM [PORTRAIT]
#   PROGRAM   the command to start (for example <root>/usr/bin/kokoromitoosu)
#   PORTRAIT  optional: also diagnose, issue the ID card, and require that the card shows
#             exactly this picture (the portrait for the start gender, 男.bmp)
# Exits 77 when a tool that it needs is missing.
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"

program=$1
portrait=${2:-}
input_caption="ココロミトオス( ^ _ ^ ) ( \` _ ' ) ( ; _ ; ) ★彡"

if [ -n "$portrait" ]; then
    command -v compare >/dev/null || skip "ImageMagick's compare and import are not installed"
fi

start_x_session
say "display $DISPLAY"
start_program "$program"

wait_for_window "^ココロミトオス" "the input window"
input_window=$window
name=$(xdotool getwindowname "$input_window")
[ "$name" = "$input_caption" ] || fail "the input window is named '$name', not '$input_caption'"
say "the input window $input_window is up: $name"

if [ -n "$portrait" ]; then
    # Enter presses 診断 with the start names; the result window comes up in front.
    press_in "$input_window" Return
    wait_for_window "^診断結果$" "the result window"
    result_window=$window
    say "the result window $result_window is up"

    # IDカード発行 sits in the top-left corner of the result window.
    xdotool windowactivate --sync "$result_window" || fail "cannot activate the result window"
    xdotool mousemove --sync --window "$result_window" 30 10 click 1
    wait_for_window "^IDカード$" "the ID card"
    card_window=$window
    say "the ID card $card_window is up"

    # The card paints once it is mapped; look again for a few seconds before giving up.
    found=""
    for _ in $(seq 10); do
        sleep 0.5
        import -window "$card_window" "$work/card.png" 2>/dev/null || continue
        difference=$(compare -metric AE -subimage-search "$work/card.png" "$portrait" null: 2>&1)
        case "$difference" in
            "0 @ "*) found=$difference; break ;;
        esac
    done
    [ -n "$found" ] || fail "the ID card does not show $(basename "$portrait") (compare: $difference)"
    say "the ID card shows $(basename "$portrait") at ${found#0 @ }"
fi

# Esc presses 終了, which ends the program with every window.
press_in "$input_window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
