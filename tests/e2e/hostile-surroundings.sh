#!/usr/bin/env bash
# The real program under hostile surroundings issues its card, keeps answering and ends with
# status 0, without a core dump: stderr a broken pipe, closed, or a pipe that nobody reads and
# is full (the card's missing portrait makes it warn each time); a program folder whose name
# is not UTF-8; a system without a Japanese font, which it names the fonts for; a file size
# limit (ulimit -f) below the card's size, where saving the card says it could not be written
# and why (read from the box as a screen reader reads it, over AT-SPI).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/own-session-bus.sh"
needs_atspi_client
own_session_bus "$@"
. "$here/lib/x-session.sh"
program=$(realpath "$1")
start_x_session
start_accessibility_bus

# The program alone in a folder, without its portraits: every card makes it warn.
mkdir "$work/alone"
cp "$program" "$work/alone/"
# Shift_JIS for プログラム, bytes that are not UTF-8.
sjis_folder="$work/$(printf '\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80')"
mkdir "$sjis_folder"
cp "$(dirname "$program")"/kokoromitoosu "$(dirname "$program")"/*.bmp "$sjis_folder/"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$work/fontconfig</cachedir></fontconfig>
CONF
mkfifo "$work/stderr"

# Issues the card twice and ends the program from the input window.
issue_cards_and_end() {
    local row=$1
    wait_for_window "^ココロミトオス" "the input window ($row)"
    press_in "$window" Return
    wait_for_window "^診断結果$" "the result window ($row)"
    local result_window=$window
    press_in "$result_window" Tab space
    wait_for_window "^IDカード$" "the ID card ($row)"
    local card_window=$window
    # Issued again over the open card: the program still answers after the first warning.
    press_in "$result_window" space
    sleep 0.5
    if [ "$row" = "file size limit while saving" ]; then
        save_card_over_the_limit "$card_window"
    fi
    press_in "$card_window" Escape
    wait_for_window "^ココロミトオス" "the input window after the card ($row)"
    press_in "$window" Escape
    wait_for_exit 20
    [ "$status" -eq 0 ] || fail "$row: the program ended with status $status"
}

# Waits for the program's popup menu to be open: Qt shows it as a window of the program that
# the window manager does not manage (override-redirect), which takes the keys while open.
wait_for_menu() {
    local what=$1 id
    for _ in $(seq 150); do
        for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                return 0
            fi
        done
        sleep 0.2
    done
    fail "no $what within 30 seconds"
}

# Saves the card through its menu as a PNG larger than the limit: the save says it failed.
save_card_over_the_limit() {
    local card_window=$1
    press_in "$card_window" shift+F10
    wait_for_menu "menu on the ID card"
    xdotool key --clearmodifiers Down Return
    wait_for_window "^画像として保存$" "the save dialog"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$work/saved/card.png"
    xdotool key --clearmodifiers Return
    wait_for_window "^IDカード発行$" "the box that the save failed"
    # The print question has that title too: the message tells the boxes apart.
    local message
    message=$(timeout 60 "$python" "$here/lib/read_box.py" "$program_pid" IDカード発行) ||
        fail "the box that the save failed could not be read: $message"
    [ "$message" = "IDカードを保存できませんでした。
「$work/saved/card.png」に書き込めませんでした。ファイルの大きさの上限を超えます。" ] ||
        fail "the box over the limit says: $message"
    press_in "$window" Return
    [ -z "$(ls -A "$work/saved")" ] || fail "the failed save left $(ls -A "$work/saved")"
}

# row | how the program is started
rows=(
    "file size limit while saving|filelimit"
    "stderr a broken pipe|broken"
    "stderr closed|closed"
    "stderr a full pipe|full"
    "folder name not UTF-8|sjis"
    "no Japanese font|nofont"
)
for entry in "${rows[@]}"; do
    IFS='|' read -r row how <<<"$entry"
    : >"$work/program.log"
    case $how in
        broken)
            # The only reader of the pipe leaves once the program holds its end.
            exec 4<>"$work/stderr"
            env -u QT_QPA_PLATFORM "$work/alone/kokoromitoosu" >"$work/program.log" 2>"$work/stderr" 4<&- &
            program_pid=$!
            sleep 0.5
            exec 4<&-
            ;;
        closed)
            env -u QT_QPA_PLATFORM "$work/alone/kokoromitoosu" >"$work/program.log" 2>&- &
            program_pid=$!
            ;;
        full)
            # Held open but never read, and filled to the brim before the program starts.
            exec 4<>"$work/stderr"
            python3 -c 'import os, fcntl
fcntl.fcntl(4, fcntl.F_SETFL, os.O_NONBLOCK)
try:
    while True: os.write(4, b"x" * 4096)
except BlockingIOError: pass'
            env -u QT_QPA_PLATFORM "$work/alone/kokoromitoosu" >"$work/program.log" 2>"$work/stderr" 4<&- &
            program_pid=$!
            ;;
        sjis) start_program "$sjis_folder/kokoromitoosu" ;;
        nofont) start_program env FONTCONFIG_FILE="$work/fonts.conf" "$program" ;;
        filelimit)
            mkdir -p "$work/saved"
            (
                ulimit -f 8
                exec env -u QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" \
                    >"$work/program.log" 2>&1
            ) &
            program_pid=$!
            ;;
    esac
    issue_cards_and_end "$row"
    exec 4<&- 2>/dev/null
    case $how in
        sjis)
            grep -q "cannot read the portrait" "$work/program.log" &&
                fail "$row: the portraits were not found"
            ;;
        nofont)
            [ "$(grep -c "fonts-ipafont-mincho and fonts-ipafont-gothic" "$work/program.log")" -eq 1 ] ||
                fail "$row: it did not name the fonts to install, once"
            ;;
    esac
    say "$row: the card was issued twice and the program ended with status 0"
done
