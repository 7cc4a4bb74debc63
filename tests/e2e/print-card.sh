#!/usr/bin/env bash
# Issues a card in the real program, prints it on the default CUPS printer and checks the PDF
# that cups-pdf wrote: one page whose drawing is the black card at its true size.
set -u
. "$(dirname "$0")/lib/x-session.sh"
. "$(dirname "$0")/lib/cups-pdf.sh"
program=$1

for tool in lpstat pdfinfo pdftoppm convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
cups_pdf_default || skip "CUPS runs no cups-pdf queue as the default printer (scripts/printer-queue.sh makes one)"
note_printed_files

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

wait_for_printed_file
pdf=$printed
say "CUPS wrote $pdf"

check_printed_card "$pdf"

# 印刷 is hidden while it prints and keeps the focus it had: Space asks again.
press_in "$card_window" space
wait_for_window "^IDカード発行$" "the question box, asked again by Space on 印刷"
press_in "$window" Escape

press_in "$card_window" Escape
wait_for_window "^ココロミトオス" "the input window"
press_in "$window" Escape
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the printed card is right and the program ended with status 0"
