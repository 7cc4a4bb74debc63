#!/usr/bin/env bash
# The packaged Windows program under Wine on a virtual display, unpacked from its zip into a
# folder whose path holds Japanese: the input window, Return to 診断結果, Tab and Space to the
# card with the portrait 男.bmp beside the program, Esc on the card leaving it open (it has no
# cancel button), and Esc in the input window to end with status 0.
# usage: packaged-program.sh PACKAGE-FOLDER WINE-RUN
. "$(dirname "$0")/package-session.sh" "$@"
needs_tools xwininfo convert import identify compare
shots="$(dirname "$package")/wine-screenshots"
mkdir -p "$shots"

# The zip unpacked as a user would, and started with nothing but its own folder: no Qt or
# MinGW folder on the path, so a missing DLL or plugin shows here as on a user's machine.
[ -f "$package.zip" ] || fail "no $package.zip (scripts/windows.sh package makes it)"
folder="$work/ココロミトオス 試験/$(basename "$package")"
mkdir -p "$(dirname "$folder")"
python3 -m zipfile -e "$package.zip" "$(dirname "$folder")" || fail "cannot unpack $package.zip"
# The size of a window's client area, which Wine maps as the X window itself.
client_size_is() {
    local what=$1 expected=$2 size
    size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    [ "$size" = "$expected" ] || fail "$what has a client area of $size, not $expected"
    say "$what: client area $size"
}

shoot() {
    sleep 0.7
    import -frame -window "$window" "$shots/$2.png" || fail "cannot take $2"
}

start_x_session
start_program "$wine_run" --folder-only "$folder/kokoromitoosu.exe"
wait_for_window "^ココロミトオス" "the input window"
input_window=$window
client_size_is "the input window" 359x271
shoot "$input_window" input-window

press_until "^診断結果$" "the result window" "$input_window" Return
result_window=$window
client_size_is "the result window" 481x195
shoot "$result_window" result-window

# From End, Tab reaches IDカード発行.
press_in "$result_window" Tab space
wait_for_window "^IDカード$" "the ID card"
card_window=$window
client_size_is "the ID card" 367x122
shoot "$card_window" id-card
# The portrait's box lies 8 pixels from the left and 16 from the top, with a 2-pixel edge:
# inside it, pixel for pixel, the 男.bmp that lies beside the program in the Japanese path.
read -r portrait_width portrait_height <<<"$(identify -format '%w %h' "$folder/男.bmp")"
import -window "$card_window" "$work/card.png" || fail "cannot read the card's pixels"
convert "$work/card.png" -crop "${portrait_width}x${portrait_height}+10+18" +repage \
    "$work/portrait.png"
differing=$(compare -metric AE "$work/portrait.png" "$folder/男.bmp" null: 2>&1)
[ "$differing" = 0 ] ||
    fail "the card's portrait differs from 男.bmp in $differing of $((portrait_width * portrait_height)) pixels"
say "the card shows 男.bmp from $folder"

# The card has no cancel button: Esc leaves it open and the program running.
press_in "$card_window" Escape
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "Esc on the card ended the program"
xdotool search --onlyvisible --name "^IDカード$" >/dev/null || fail "Esc closed the card"
say "Esc leaves the card open"
press_in "$input_window" Escape
wait_for_exit 20
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
