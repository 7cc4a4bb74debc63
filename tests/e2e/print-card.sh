#!/usr/bin/env bash
# Issues a card in the real program, prints it on the default CUPS printer and checks the PDF
# that cups-pdf wrote: one page whose drawing is the black card at its true size.
set -u
. "$(dirname "$0")/x-session.sh"
program=$1

for tool in lpstat pdfinfo pdftoppm convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
lpstat -r 2>/dev/null | grep -q 'scheduler is running' || skip "CUPS is not running"
default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
[ -n "$default" ] || skip "CUPS has no default printer"
lpstat -v "$default" 2>/dev/null | grep -q 'cups-pdf:' || skip "the default printer $default is not a cups-pdf queue"
# cups-pdf writes into the PDF folder of the user's home from the password database.
out="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
mkdir -p "$out"
before=$(ls "$out" 2>/dev/null | sort)

start_x_session
start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
press_in "$window" Return
wait_for_window "^診断結果$" "the result window"
# Tab moves from End to IDカード発行; Space presses it.
press_in "$window" Tab space
wait_for_window "^IDカード$" "the ID card"
card_window=$window
press_in "$card_window" alt+p
wait_for_window "^IDカード発行$" "the question box"
press_in "$window" Return

pdf=""
for _ in $(seq 300); do
    pdf=$(comm -13 <(echo "$before") <(ls "$out" | sort) | grep '\.pdf$' | head -n 1)
    [ -n "$pdf" ] && break
    sleep 0.1
done
[ -n "$pdf" ] || fail "no PDF appeared in $out within 30 seconds (see /var/log/cups/cups-pdf-*_log)"
pdf="$out/$pdf"
sleep 0.5
say "CUPS wrote $pdf"

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the PDF has $pages pages, not 1"
pdftoppm -r 96 -png -singlefile "$pdf" "$work/page" || fail "pdftoppm cannot read the PDF"
# The dark area of the page is the card: 97.1 by 32.3 mm is 367 by 122 pixels at 96 dpi.
read -r width height <<<"$(convert "$work/page.png" -threshold 15% -negate -trim -format '%w %h' info:)"
say "the card is drawn $width x $height pixels at 96 dpi"
[ "$width" -ge 364 ] && [ "$width" -le 370 ] || fail "the card is $width pixels wide, not 367"
[ "$height" -ge 119 ] && [ "$height" -le 125 ] || fail "the card is $height pixels high, not 122"
rm -f "$pdf"

press_in "$card_window" Escape
wait_for_window "^ココロミトオス" "the input window"
press_in "$window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the printed card is right and the program ended with status 0"
