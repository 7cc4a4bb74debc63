#!/usr/bin/env bash
# Saving the card under Wine through Windows' own save dialog, as a user would: its name box
# offers the bare file name, which Save takes as it stands into the Pictures folder; a name
# typed, then the PDF filter, give that name with .pdf. The program leaves no key of Qt's in the
# registry after a save, and leaves the one that another Qt program keeps as it was.
# usage: save-card.sh PACKAGE-FOLDER WINE-RUN
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"
package=$1
wine_run=$2
. "$(dirname "$0")/wine-session.sh"

[ -f "$package/kokoromitoosu.exe" ] ||
    fail "no packaged program in $package (scripts/windows.sh package lays it out)"
for tool in xclip iconv; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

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

# The dialog's key as text; reg export writes UTF-16.
exported() {
    rm -f "$work/key.reg"
    "$wine_run" reg export "$dialog_key" "$("$wine_run" winepath -w "$work/key.reg" 2>/dev/null |
        tr -d '\r')" /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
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
say "the program left no key of Qt's in the registry"

# Another Qt program's dialog keeps its own there: it stays as it was.
if ! "$wine_run" reg add "$dialog_key" /v lastVisited /d 'file:///C:/users/other' /f >/dev/null 2>&1 ||
    ! "$wine_run" reg add "$dialog_key" /v qtVersion /d 5.15.2 /f >/dev/null 2>&1; then
    fail "cannot add the key of another Qt program"
fi
before=$(exported) || fail "cannot read back $dialog_key"
issue_card
open_save_dialog
xdotool key --clearmodifiers Return
for _ in $(seq 100); do
    [ "$(find "$pictures" -name 'IDカード_*.png' | wc -l)" -eq 2 ] && break
    sleep 0.1
done
end_program
after=$(exported) || fail "the program removed the key $dialog_key of another program"
[ "$after" = "$before" ] || fail "the program changed $dialog_key from
$before
to
$after"
say "the key of another Qt program stayed as it was"
