#!/usr/bin/env bash
# The packaged Windows program under Wine with no printer at all (Wine finds no CUPS server, so
# Windows has no default printer): 印刷 says that the card could not be printed and why, and
# the program goes on. usage: no-printer.sh PACKAGE-FOLDER WINE-RUN
. "$(dirname "$0")/package-session.sh" "$@"
needs_tools xclip
# Wine asks CUPS for the printers that it offers to Windows programs.
export CUPS_SERVER=/nonexistent/cups.sock

ask_to_print_card
question=$window
press_in "$question" Return

# The message comes in a box of the same caption as the question, once the question is gone.
message=""
for _ in $(seq 150); do
    message=$(xdotool search --onlyvisible --name "^IDカード発行$" 2>/dev/null |
        grep -vx "$question" | head -n 1)
    [ -n "$message" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended instead of telling"
    sleep 0.2
done
[ -n "$message" ] || fail "no message box within 30 seconds of printing without a printer"
# A Qt message box copies its caption, text and buttons on Ctrl+C.
press_in "$message" ctrl+c
text=""
for _ in $(seq 50); do
    text=$(xclip -selection clipboard -o 2>/dev/null)
    [[ $text == *IDカード* ]] && break
    sleep 0.1
done
say "the message box says: $(echo "$text" | grep -v -- '^---' | tr '\n' ' ')"
[[ $text == *"IDカードを印刷できませんでした。"* ]] || fail "the message does not say that printing failed"
[[ $text == *"既定のプリンタが設定されていません。"* ]] || fail "the message does not say that there is no printer"
press_in "$message" Return

press_in "$card_window" Escape
wait_for_window "^ココロミトオス" "the input window"
press_in "$window" Escape
wait_for_exit 20
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program told of the missing printer and ended with status 0"
