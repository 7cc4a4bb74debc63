#!/usr/bin/env bash
# Takes the README's pictures of the real program under a virtual display: the input window,
# the result window, the ID card for each gender, where a cups-pdf queue is the default
# printer the printed card, and the input window in a dark theme (KDE's Breeze Dark). usage: scripts/screenshots.sh [PROGRAM [OUTPUT-FOLDER]]
set -u
cd "$(dirname "$0")/.." || exit 1
program=$(realpath "${1:-build/bin/kokoromitoosu}")
pictures=$(realpath -m "${2:-docs/screenshots}")
. tests/e2e/lib/x-session.sh
. tests/e2e/lib/cups-pdf.sh
command -v import >/dev/null || fail "ImageMagick's import is needed"
mkdir -p "$pictures"

# The window with its frame, as the user sees it, once it has painted.
shoot() {
    sleep 0.7
    import -frame -window "$1" "$pictures/$2.png" || fail "cannot take $2"
    say "took $pictures/$2.png"
}

start_x_session
start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
input_window=$window
shoot "$input_window" input-window

press_in "$input_window" Return
wait_for_window "^診断結果$" "the result window"
result_window=$window
shoot "$result_window" result-window

# From End, Tab reaches IDカード発行.
press_in "$result_window" Tab space
wait_for_window "^IDカード$" "the ID card"
card_window=$window
shoot "$card_window" id-card
cp "$pictures/id-card.png" "$pictures/id-card-man.png"

# The focus waits in 姓; two Tabs reach the selected gender, Down selects the next one.
press_in "$input_window" Tab Tab Down
press_in "$result_window" space
shoot "$card_window" id-card-okama
press_in "$input_window" Down
press_in "$result_window" space
shoot "$card_window" id-card-woman

if cups_pdf_default; then
    note_printed_files
    press_in "$card_window" alt+p
    wait_for_window "^IDカード発行$" "the question box"
    shoot "$window" print-question
    press_in "$window" Return
    wait_for_printed_file
    pdftoppm -r 150 -png -singlefile "$printed" "$work/page"
    # The top-left corner of the page, where the card lies, with a white margin around it.
    convert "$work/page.png" -crop 640x250+0+0 +repage -bordercolor '#999' -border 1 \
        "$pictures/printed-card.png"
    rm -f "$printed"
    say "took $pictures/printed-card.png"
else
    say "no cups-pdf default printer: the printed card is not taken"
fi

press_in "$input_window" Escape
wait_for_exit 10

# Again in a dark theme: Qt's own KDE theme reading Breeze Dark from kdeglobals.
mkdir -p "$work/breeze-dark"
cp tests/e2e/breeze-dark.kdeglobals "$work/breeze-dark/kdeglobals"
start_program env XDG_CONFIG_HOME="$work/breeze-dark" KDE_SESSION_VERSION=5 \
    QT_QPA_PLATFORMTHEME=kde "$program"
wait_for_window "^ココロミトオス" "the input window in Breeze Dark"
shoot "$window" input-window-dark
press_in "$window" Escape
wait_for_exit 10

# The input window on the Wayland desktops, each in a session of its own.
for desktop in weston mutter kwin; do
    bash scripts/wayland-screenshot.sh "$program" "$pictures" "$desktop" ||
        fail "the Wayland picture on $desktop failed"
done
