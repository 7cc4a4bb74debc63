# Checks of an installed kokoromitoosu below a prefix, shared by the install and package tests.
# Sourced; check WHAT COMMAND... runs one check, counts the failures in $failures and fails
# with it, so that a caller can show what went wrong.

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
        return 1
    fi
}

# PNG header: width and height are big-endian words at bytes 16 and 20.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

is_bitmap() {
    [ -f "$1" ] && [ "$(head -c 2 "$1")" = "BM" ]
}

link_points_into_program_folder() {
    local link="$1/$2/kokoromitoosu"
    [ -L "$link" ] &&
        [ "$(readlink "$link")" = "../lib/kokoromitoosu/kokoromitoosu" ] &&
        [ "$(readlink -f "$link")" = "$(readlink -f "$1/lib/kokoromitoosu/kokoromitoosu")" ]
}

# check_installed_layout PREFIX APP_ID [COMMAND_DIR]   (the command's folder: bin, or games)
check_installed_layout() {
    local prefix=$1 app_id=$2 command_dir=${3:-bin} portrait size icon
    local program="$prefix/lib/kokoromitoosu/kokoromitoosu"

    check "the executable in lib/kokoromitoosu" test -f "$program" -a -x "$program" -a ! -L "$program"
    for portrait in 男 おかま 女; do
        check "the portrait $portrait.bmp beside it" is_bitmap "$prefix/lib/kokoromitoosu/$portrait.bmp"
    done
    check "$command_dir/kokoromitoosu, a relative link to it" \
        link_points_into_program_folder "$prefix" "$command_dir"

    check "the manual page" test -f "$prefix/share/man/man6/kokoromitoosu.6.gz"
    check "the menu entry" test -f "$prefix/share/applications/$app_id.desktop"
    check "the metainfo" test -f "$prefix/share/metainfo/$app_id.metainfo.xml"
    for size in 16 32 48 64 128 256; do
        icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        check "the ${size}x${size} icon" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
    done
    if command -v appstreamcli >/dev/null; then
        # Also checks that the metainfo's launchable names the installed menu entry.
        check "the installed tree's metadata" appstreamcli validate-tree --no-net "${prefix%/usr}"
    fi
}
