# The cups-pdf default printer and the PDF files it writes; source it after x-session.sh.
#
# cups_pdf_default      true when a cups-pdf queue is CUPS's default printer
# note_printed_files    remembers which PDF files are there now
# wait_for_printed_file waits for a new one; its path in $printed
# check_printed_card PDF  fails unless the PDF is one page with the card at its true size;
#                         then removes it

cups_pdf_default() {
    lpstat -r 2>/dev/null | grep -q 'scheduler is running' || return 1
    local default
    default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
    [ -n "$default" ] && lpstat -v "$default" 2>/dev/null | grep -q 'cups-pdf:'
}

# cups-pdf writes into the PDF folder of the user's home from the password database.
printed_folder="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"

note_printed_files() {
    mkdir -p "$printed_folder"
    printed_before=$(find "$printed_folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
}

wait_for_printed_file() {
    local name=""
    for _ in $(seq 300); do
        name=$(comm -13 <(echo "$printed_before") <(find "$printed_folder" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort) |
            grep '\.pdf$' | head -n 1)
        [ -n "$name" ] && break
        sleep 0.1
    done
    [ -n "$name" ] ||
        fail "no PDF appeared in $printed_folder within 30 seconds (see /var/log/cups/cups-pdf-*_log)"
    printed="$printed_folder/$name"
    # cups-pdf creates the file first and fills it a while later: the file is whole once the
    # default queue has no job left and poppler reads it.
    local size="" last="" queue
    queue=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
    for _ in $(seq 300); do
        size=$(stat -c %s "$printed" 2>/dev/null)
        if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] && [ "${size:-0}" -gt 0 ] &&
            [ "$size" = "$last" ] && pdfinfo "$printed" >/dev/null 2>&1; then
            return 0
        fi
        last=$size
        sleep 0.1
    done
    fail "$printed was not written whole within 30 seconds (see /var/log/cups/cups-pdf-*_log)"
}

check_printed_card() {
    local pdf=$1 pages width height
    pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
    [ "$pages" = 1 ] || fail "the PDF has $pages pages, not 1"
    pdftoppm -r 96 -png -singlefile "$pdf" "${work:?set by x-session.sh}/page" || fail "pdftoppm cannot read the PDF"
    # The dark area of the page is the card: 97.1 by 32.3 mm is 367 by 122 pixels at 96 dpi.
    read -r width height <<<"$(convert "$work/page.png" -threshold 15% -negate -trim -format '%w %h' info:)"
    say "the card is drawn $width x $height pixels at 96 dpi"
    if [ "$width" -lt 364 ] || [ "$width" -gt 370 ]; then
        fail "the card is $width pixels wide, not 367"
    fi
    if [ "$height" -lt 119 ] || [ "$height" -gt 125 ]; then
        fail "the card is $height pixels high, not 122"
    fi
    rm -f "$pdf"
}
