#!/usr/bin/env bash
# The packaged Windows program on a Windows without Japanese fonts: Wine shown only DejaVu by
# fontconfig. The input window, with the IPA P fonts that the package carries, looks pixel for
# pixel as it does with the IPA fonts installed on the system; without the package's fonts it
# does not (its texts turn into boxes), which shows that the test's fonts hide Japanese.
# usage: bundled-fonts.sh PACKAGE-FOLDER WINE-RUN
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"
package=$1
wine_run=$2
. "$(dirname "$0")/wine-session.sh"

for tool in import compare fc-list; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -f "$package.zip" ] || fail "no $package.zip (scripts/windows.sh package makes it)"
if [ ! -f "$package/fonts/ipamp.ttf" ] || [ ! -f "$package/fonts/ipagp.ttf" ]; then
    fail "the package carries no IPA P fonts in $package/fonts"
fi
dejavu=$(fc-list -f '%{file}\n' 'DejaVu Sans' | head -n 1)
[ -n "$dejavu" ] || skip "DejaVu Sans is not installed"
fc-list :lang=ja family | grep -q . || skip "this machine has no Japanese font to compare with"

# A fontconfig that shows DejaVu alone.
cat >"$work/no-japanese.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$(dirname "$dejavu")</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE="$work/no-japanese.conf" fc-list :lang=ja family | grep -q . &&
    fail "the fontconfig of this test still shows a Japanese font"

python3 -m zipfile -e "$package.zip" "$work/with" || fail "cannot unpack $package.zip"
python3 -m zipfile -e "$package.zip" "$work/without" || fail "cannot unpack $package.zip"
rm -r "$work/without/$(basename "$package")/fonts"

start_x_session

# The input window's client area of the program in FOLDER, as NAME.png, in a Wine prefix of its
# own. With FONTS=dejavu, Wine is shown DejaVu alone: by fontconfig, and in the prefix's
# registry, where Wine keeps the system's fonts that it has met, and loads them from.
shoot_input_window() {
    local name=$1 folder fonts=$3 hive
    folder=$2/$(basename "$package")
    export KOKORO_WINEPREFIX="$work/prefix-$name"
    "$wine_run" --make-prefix || fail "cannot make a Wine prefix for $name"
    if [ "$fonts" = dejavu ]; then
        export FONTCONFIG_FILE="$work/no-japanese.conf"
        # The registry files name a font by its Windows path, each backslash written twice.
        local kept
        kept=$(dirname "$dejavu" | sed 's|/|\\\\|g')
        for hive in user system; do
            kept=$kept awk '!(/^"[^"]*"="Z:.*\.(ttf|ttc|otf)"$/ && index($0, ENVIRON["kept"]) == 0)' \
                "$KOKORO_WINEPREFIX/$hive.reg" >"$work/$hive.reg"
            mv "$work/$hive.reg" "$KOKORO_WINEPREFIX/$hive.reg"
        done
        grep -q -E 'ipafont|NotoSans' "$KOKORO_WINEPREFIX/user.reg" "$KOKORO_WINEPREFIX/system.reg" &&
            fail "the prefix's registry still names a Japanese font"
    else
        unset FONTCONFIG_FILE
    fi
    # The registry files are read by the server, started once they are as the test wants them.
    "$wine_run" --server-start || fail "cannot start the Wine server for $name"
    # A caret that does not blink, so that the pictures do not hang on the moment they are taken.
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f \
        >/dev/null 2>&1 || fail "cannot stop the caret blinking in Wine's registry"
    start_program "$wine_run" --folder-only "$folder/kokoromitoosu.exe"
    wait_for_window "^ココロミトオス" "the input window ($name)"
    sleep 1
    import -window "$window" "$work/$name.png" || fail "cannot take the input window ($name)"
    press_until_gone "$program_pid" "$window" Escape
    wait_for_exit 10
    [ "$status" -eq 0 ] || fail "the program ($name) ended with status $status"
    "$wine_run" --server-kill 2>/dev/null
    say "took the input window: $name"
}

shoot_input_window system-ipa "$work/without" system
shoot_input_window bundled "$work/with" dejavu
shoot_input_window no-font "$work/without" dejavu
export KOKORO_WINEPREFIX="$work/wine-prefix"
unset FONTCONFIG_FILE

# The pictures stay beside the package, to be looked at.
shots="$(dirname "$package")/wine-screenshots"
mkdir -p "$shots"
for name in system-ipa bundled no-font; do
    cp "$work/$name.png" "$shots/input-window-fonts-$name.png"
done
differing() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1; }
bundled=$(differing bundled system-ipa)
[ "$bundled" = 0 ] || fail "with the package's fonts the input window differs from the one with \
the system's IPA fonts in $bundled pixels (see $shots/input-window-fonts-*.png)"
say "with only the package's fonts the input window matches the one with the system's IPA fonts"
without=$(differing no-font system-ipa)
[ "$without" != 0 ] || fail "without any Japanese font the input window still looks the same"
say "without them it differs in $without pixels"
