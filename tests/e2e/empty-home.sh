#!/usr/bin/env bash
# The program writes nothing but the cards saved: with an empty home folder, opening the card's
# save dialog and cancelling it, then saving a card elsewhere through it, leaves that folder
# empty (Qt's file dialog would keep its history in ~/.config/QtProject.conf).
set -u
# On a bus of its own, as on a desktop: one that libdbus started for the program by itself
# would write into the home folder, not the program.
. "$(dirname "$0")/lib/own-session-bus.sh"
own_session_bus "$@"
. "$(dirname "$0")/lib/x-session.sh"
program=$(realpath "$1")
start_x_session
mkdir "$work/home" "$work/saved"

# Opens 画像として保存… from the card's context menu.
open_save_dialog() {
    press_in "$card_window" shift+F10
    sleep 0.5
    xdotool key --clearmodifiers Down Return
    wait_for_window "^画像として保存$" "the save dialog ($1)"
}

# Every place of the user's own is found through HOME alone.
start_program env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
    HOME="$work/home" "$program"
wait_for_window "^ココロミトオス" "the input window"
input_window=$window
press_in "$input_window" Return
wait_for_window "^診断結果$" "the result window"
press_in "$window" Tab space
wait_for_window "^IDカード$" "the ID card"
card_window=$window

open_save_dialog "cancelled"
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^画像として保存$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^画像として保存$" >/dev/null 2>&1 &&
    fail "Escape did not close the save dialog"

open_save_dialog "saving"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/saved/card.png"
xdotool key --clearmodifiers Return
for _ in $(seq 100); do
    [ -s "$work/saved/card.png" ] && break
    sleep 0.1
done
[ -s "$work/saved/card.png" ] || fail "the card was not saved to $work/saved/card.png"

press_in "$card_window" Escape
press_in "$input_window" Escape
wait_for_exit 20
[ "$status" -eq 0 ] || fail "the program ended with status $status"
written=$(cd "$work/home" && find . -mindepth 1 | sort)
[ -z "$written" ] || fail "the program wrote into the empty home folder: ${written//$'\n'/ }"
say "the home folder stayed empty; the card was saved where it was asked to be"
