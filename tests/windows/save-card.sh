#!/usr/bin/env bash
# Saving the card under Wine through Windows' own save dialog, as a user would: its name box
# offers the bare file name, which Save takes as it stands into the Pictures folder; a name
# typed, then the PDF filter, give that name with .pdf. The program writes no registry key of its
# own or of Qt's in a save, and leaves the FileDialog key of another Qt program as that program
# wrote it, before the dialog opened or while it was open. While the dialog is open the other
# windows take no input.
# usage: save-card.sh PACKAGE-FOLDER WINE-RUN
. "$(dirname "$0")/package-session.sh" "$@"
needs_tools xclip iconv

"$wine_run" --make-prefix
# Wine links the user's Pictures to the home folder of this machine's user: the test's is a
# folder of its own.
pictures=$(find "$KOKORO_WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Pictures \
    ! -path '*/Public/*' | head -n 1)
[ -n "$pictures" ] || fail "the Wine prefix has no Pictures folder"
rm -f "$pictures"
mkdir -p "$pictures"
qt_key='HKCU\Software\QtProject'
dialog_key="$qt_key\\OrganizationDefaults\\FileDialog"
# The prefix is a copy of the build's, where the window tests' own dialogs may have left
# Qt's key: this test starts without it.
"$wine_run" reg delete "$qt_key" /f >/dev/null 2>&1
"$wine_run" reg query "$qt_key" >/dev/null 2>&1 && fail "cannot remove $qt_key before the test"

# Ends the test when the export of KEY ended with STATUS other than 0, saying WHAT-IF-GONE
# when the key was not there.
fail_unless_read() {
    case $1 in
        0) ;;
        1) fail "$3" ;;
        *) fail "cannot read $2" ;;
    esac
}

# The user's keys of programs, by name: all but those of Windows' own and Wine's, which Windows'
# dialog and Wine keep for themselves. Its status is that of the export.
program_keys() {
    local software
    software=$(registry_key 'HKCU\Software') || return
    sed -n 's/^\[HKEY_CURRENT_USER\\Software\\\(.*\)\]$/\1/p' <<<"$software" |
        grep -v -e '^Microsoft\(\\\|$\)' -e '^Wine\(\\\|$\)' | sort
}

# Another Qt program writes its file dialog's key, as it does when its dialog closes.
other_program_writes() {
    if ! "$wine_run" reg add "$dialog_key" /v lastVisited /d "$1" /f >/dev/null 2>&1 ||
        ! "$wine_run" reg add "$dialog_key" /v qtVersion /d 5.15.2 /f >/dev/null 2>&1; then
        fail "cannot write the key of another Qt program"
    fi
}

# The text in the box that has the focus, through the clipboard.
focused_text() {
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers Home shift+End ctrl+c
    local text=""
    for _ in $(seq 30); do
        text=$(xclip -selection clipboard -o 2>/dev/null) && [ -n "$text" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}

wait_for_file() {
    local file=$1 magic=$2
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        sleep 0.1
    done
    [ -s "$file" ] || fail "nothing was saved as $file: $(ls "$pictures")"
    [ "$(head -c ${#magic} "$file")" = "$magic" ] || fail "$file is not a ${magic#?} file"
}

# Opens 画像として保存… from the card's menu, with the focus in the dialog's name box.
open_save_dialog() {
    press_in "$card_window" shift+F10
    sleep 0.5
    xdotool key --clearmodifiers Down Return
    wait_for_window "^画像として保存$" "the save dialog"
    sleep 1
}

end_program() {
    press_in "$card_window" Escape
    press_until_gone "$program_pid" "$input_window" Escape
    wait_for_exit 20
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

start_x_session
read=0
keys_before=$(program_keys) || read=$?
fail_unless_read "$read" 'HKCU\Software' "HKCU\\Software is not there"

# A first save on a registry without Qt's key.
issue_card
open_save_dialog
offered=$(focused_text)
say "the name box offers '$offered'"
case $offered in
    */* | *\\* | *:*) fail "the name box holds a path, '$offered', not a file name" ;;
    IDカード_*.png) ;;
    *) fail "the name box offers '$offered', not the card's name" ;;
esac
xdotool key --clearmodifiers Return
wait_for_file "$pictures/$offered" $'\x89PNG'
say "Save took the offered name: $offered in Pictures"

open_save_dialog
xdotool key --clearmodifiers Home shift+End BackSpace
xdotool type --delay 20 card.png
# From the name box, Tab reaches the file types; Down picks PDF.
xdotool key --clearmodifiers Tab Down shift+Tab
renamed=$(focused_text)
[ "$renamed" = card.pdf ] || fail "after picking PDF the name box holds '$renamed', not card.pdf"
xdotool key --clearmodifiers Return
wait_for_file "$pictures/card.pdf" %PDF
say "card.png became card.pdf with the PDF filter, and was saved so"
end_program
"$wine_run" reg query "$qt_key" >/dev/null 2>&1 &&
    fail "the program left $qt_key: $("$wine_run" reg query "$qt_key" /s | tr -d '\r')"
read=0
keys_after=$(program_keys) || read=$?
fail_unless_read "$read" 'HKCU\Software' "HKCU\\Software is not there after the saves"
[ "$keys_after" = "$keys_before" ] || fail "the saves wrote the keys
$(comm -13 <(echo "$keys_before") <(echo "$keys_after"))"
say "the saves wrote no key of Qt's, nor any other outside Windows' and Wine's own"

# Saves the card under the offered name while another Qt program writes its dialog's key, and
# checks that the key stays as that program wrote it.
save_while_other_program_writes() {
    local saved_before before after read
    saved_before=$(find "$pictures" -name 'IDカード_*.png' | wc -l)
    issue_card
    open_save_dialog
    other_program_writes "$1"
    read=0
    before=$(registry_key "$dialog_key") || read=$?
    fail_unless_read "$read" "$dialog_key" "$dialog_key is not there once written"
    xdotool key --clearmodifiers Return
    for _ in $(seq 100); do
        [ "$(find "$pictures" -name 'IDカード_*.png' | wc -l)" -gt "$saved_before" ] && break
        sleep 0.1
    done
    end_program
    read=0
    after=$(registry_key "$dialog_key") || read=$?
    fail_unless_read "$read" "$dialog_key" \
        "the program removed the key $dialog_key of another program"
    [ "$after" = "$before" ] || fail "the program changed $dialog_key from
$before
to
$after"
}

# The key made while the dialog is open, then changed while the next dialog is open.
save_while_other_program_writes 'file:///C:/users/other'
say "the key that another Qt program made while the dialog was open stayed"
save_while_other_program_writes 'file:///C:/users/other/again'
say "the key of another Qt program, there before and changed while the dialog was open, stayed"

# While the dialog is open, the program's other windows take no input, as under a dialog of
# Qt's: Escape in the input window, which would end the program, leaves it running.
issue_card
open_save_dialog
xdotool windowactivate "$input_window" 2>/dev/null
sleep 0.5
xdotool key --window "$input_window" Escape
sleep 2
kill -0 "$program_pid" 2>/dev/null ||
    fail "Escape in the input window ended the program while the save dialog was open"
xdotool search --onlyvisible --name "^ココロミトオス" >/dev/null ||
    fail "Escape in the input window closed it while the save dialog was open"
dialog=$(xdotool search --onlyvisible --name "^画像として保存$" 2>/dev/null | head -n 1)
[ -z "$dialog" ] || press_in "$dialog" Escape
end_program
say "while the save dialog was open, the input window took no Escape"
