#!/usr/bin/env bash
# The packaged Windows program under Wine prints a card on the Windows default printer, which
# Wine takes from CUPS: where that is a cups-pdf queue, its PDF holds one page whose drawing is
# the black card at its true size. usage: print-card.sh PACKAGE-FOLDER WINE-RUN
. "$(dirname "$0")/package-session.sh" "$@"
. "$(dirname "$0")/../e2e/lib/cups-pdf.sh"
needs_tools lpstat pdfinfo pdftoppm convert
cups_pdf_default || skip "CUPS runs no cups-pdf queue as the default printer (scripts/printer-queue.sh makes one)"
note_printed_files

ask_to_print_card
press_in "$window" Return

wait_for_printed_file
pdf=$printed
say "CUPS wrote $pdf"
check_printed_card "$pdf"

press_in "$card_window" Escape
wait_for_window "^ココロミトオス" "the input window"
press_in "$window" Escape
wait_for_exit 20
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the printed card is right and the program ended with status 0"
