#!/usr/bin/env bash
# The Windows installer under Wine: installed quietly for the one user into
# %LOCALAPPDATA%\Programs\Kokoromitoosu, file for file the packaged folder, with a Start menu
# shortcut whose target starts the program, and an entry in the installed programs with name,
# version and publisher; a later version replaces it by its upgrade code; `msiexec /x` leaves
# nothing of it behind.
# usage: installer.sh PACKAGE-FOLDER WINE-RUN MAKE-MSI VERSION
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"
package=$1
wine_run=$2
make_msi=$3
version=$4
# A later version, as a user would get it next.
later=$((${version%%.*} + 1)).00
. "$(dirname "$0")/wine-session.sh"

msi="$package.msi"
[ -f "$msi" ] || fail "no $msi (scripts/windows.sh package makes it)"
for tool in msiinfo wixl; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# What the package says of itself, before Windows Installer reads it.
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' -v p="$1" '$1 == p { print $2 }'; }
[ "$(property ProductName)" = ココロミトオス ] || fail "the product is named '$(property ProductName)'"
[ "$(property ProductVersion)" = "$version" ] || fail "the version is '$(property ProductVersion)'"
[ -n "$(property UpgradeCode)" ] || fail "the package has no upgrade code"
[ "$(property ARPPRODUCTICON)" = kokoromitoosu.ico ] || fail "the entry has no icon"
[ -z "$(property ALLUSERS)" ] || fail "the package installs for all users (ALLUSERS=$(property ALLUSERS))"
# The summary's word count: 8 says that installing needs no administrator.
words=$(msiinfo suminfo "$msi" | awk -F ': ' '/^Source:/ { print $2 + 0 }')
[ $((words & 8)) -eq 8 ] || fail "the package asks for an administrator (word count $words)"
shortcut_icon=$(msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F '\t' 'NR > 3 { print $9 }')
[ "$shortcut_icon" = kokoromitoosu.ico ] || fail "the shortcut has the icon '$shortcut_icon'"

# A later version of the same files, as a user would get it.
bash "$make_msi" "$package" "$(dirname "$package")/packaging/kokoromitoosu.ico" \
    "$work/kokoromitoosu-$later.msi" "$later" >/dev/null || fail "cannot make a version $later installer"

start_x_session
prefix=$KOKORO_WINEPREFIX
windows_name() { "$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# The first call makes the test's prefix.
msi_name=$(windows_name "$msi")
later_msi_name=$(windows_name "$work/kokoromitoosu-$later.msi")
user_dir=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
program_dir="$user_dir/AppData/Local/Programs/Kokoromitoosu"
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
# Everything of the prefix but its temporary files, the registry, which is read apart, and the
# spooler's folder, where Wine copies the drivers of this machine's printers for each Windows
# it knows whenever a program first looks at the printers (the installed program does).
prefix_files() {
    (cd "$prefix/drive_c" && find . -path ./windows/temp -prune -o -path './users/*/Temp' \
        -prune -o -path '*/AppData/Local/Temp' -prune -o -path ./windows/system32/spool -prune \
        -o -print | LC_ALL=C sort)
}
prefix_files >"$work/before"

msiexec() {
    "$wine_run" msiexec "$@" /qn >"$work/msiexec.log" 2>&1 ||
        fail "msiexec $* failed: $(cat "$work/msiexec.log")"
}
# The installed programs' entries named ココロミトオス, as "version|publisher": a per-user
# install has its entry in the user's hive on Windows, in the machine's under Wine. An export
# keeps the Japanese name that reg query's console output loses.
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries() {
    local hive uninstall
    for hive in HKCU HKLM; do
        uninstall=$(registry_key "$hive\\$uninstall_key") || continue
        awk -F '=' '
            function flush() { if (name == "ココロミトオス") print version "|" publisher }
            /^\[/ { flush(); name = version = publisher = "" }
            $1 == "\"DisplayName\"" { name = $2; gsub(/"/, "", name) }
            $1 == "\"DisplayVersion\"" { version = $2; gsub(/"/, "", version) }
            $1 == "\"Publisher\"" { publisher = $2; gsub(/"/, "", publisher) }
            END { flush() }' <<<"$uninstall"
    done
}
# After msiexec /x: no file or folder of the program's is left in the prefix, and no entry.
# Windows Installer leaves the folders that it and Windows keep for all programs, empty.
nothing_left() {
    local what=$1 entry
    prefix_files >"$work/after"
    while IFS= read -r entry; do
        case $entry in
            ./users/*/AppData/Local/Programs | ./users/*/AppData/Roaming/Microsoft/Installer | \
                ./windows/Installer)
                [ -z "$(ls -A "$prefix/drive_c/$entry")" ] ||
                    fail "$what left in $entry: $(ls -A "$prefix/drive_c/$entry")"
                ;;
            *) fail "$what left $entry" ;;
        esac
    done < <(LC_ALL=C comm -13 "$work/before" "$work/after")
    [ -z "$(entries)" ] || fail "$what left the installed programs' entry '$(entries)'"
    "$wine_run" reg query 'HKCU\Software\kokoromitoosu' >/dev/null 2>&1 &&
        fail "$what left the registry key HKCU\Software\kokoromitoosu"
    say "$what removed everything it installed"
}

msiexec /i "$msi_name"
[ -f "$program_dir/kokoromitoosu.exe" ] || fail "nothing was installed in $program_dir"
diff -r "$package" "$program_dir" >"$work/diff" || fail "the installed folder differs from the package: $(cat "$work/diff")"
# The licences go with the files: every one that NOTICES.txt names is installed.
[ -f "$program_dir/NOTICES.txt" ] || fail "the installer put no NOTICES.txt in $program_dir"
while IFS= read -r licence; do
    [ -f "$program_dir/$licence" ] || fail "the installer put no $licence, which NOTICES.txt names"
done < <(grep -oE '(LICENSE|licenses/[A-Za-z0-9.+-]+|fonts/[A-Za-z0-9_.-]+)\.txt' "$program_dir/NOTICES.txt" | sort -u)
say "installed the package's files in $program_dir, with the licences NOTICES.txt names"
lnk="$start_menu/ココロミトオス.lnk"
[ -f "$lnk" ] || fail "no Start menu shortcut: $(ls -R "$start_menu")"
[ "$(entries)" = "$version|The Kokoromitoosu developers" ] ||
    fail "the installed programs list '$(entries)', not $version by The Kokoromitoosu developers"
say "the installed programs list ココロミトオス $version by The Kokoromitoosu developers"

# The shortcut started as Explorer would, with nothing of the build on the program's path.
# start hands the shortcut to the shell and returns; the window tells which program it started.
"$wine_run" --folder-only start /unix "$lnk" >"$work/start.log" 2>&1 ||
    fail "starting the shortcut failed: $(cat "$work/start.log")"
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^ココロミトオス" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no input window within 30 seconds of starting the shortcut"
started=$(xprop -id "$window" _NET_WM_PID | awk '{ print $3 }')
command_line=$(tr '\0' ' ' <"/proc/$started/cmdline" 2>/dev/null)
case $command_line in
    *'\Programs\Kokoromitoosu\kokoromitoosu.exe'*) ;;
    *) fail "the shortcut started '$command_line', not the installed program" ;;
esac
press_until_gone "$started" "$window" Escape
kill -0 "$started" 2>/dev/null && fail "the program started from the shortcut still runs after Esc"
say "the shortcut's target, the installed program, started and ended on Esc"

msiexec /x "$msi_name"
nothing_left "msiexec /x"

# A later version replaces this one, and its removal leaves nothing either.
msiexec /i "$msi_name"
msiexec /i "$later_msi_name"
[ "$(entries)" = "$later|The Kokoromitoosu developers" ] ||
    fail "after installing $later over $version the installed programs list '$(entries)'"
diff -r "$package" "$program_dir" >"$work/diff" || fail "the upgraded folder differs from the package: $(cat "$work/diff")"
say "version $later replaced $version"
msiexec /x "$later_msi_name"
nothing_left "msiexec /x of $later"
