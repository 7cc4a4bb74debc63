#!/usr/bin/env bash
# While Orca runs, names typed through fcitx5 with mozc reach the name boxes whole, Enter and Esc
# during a conversion stay with it, and the program keeps answering. mozc_server refuses to run
# as root, so under root the whole desktop runs as the ordinary user nobody, from a copy of the
# program and of these scripts that nobody can read.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$0" .sh)

for tool in fcitx5 fcitx5-remote /usr/lib/mozc/mozc_server \
    /usr/lib/x86_64-linux-gnu/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so; do
    command -v "$tool" >/dev/null || [ -e "$tool" ] ||
        { echo "$name: SKIP: $tool is not installed"; exit 77; }
done

if [ "$(id -u)" -eq 0 ]; then
    id nobody >/dev/null 2>&1 || { echo "$name: SKIP: there is no user nobody"; exit 77; }
    stage=$(mktemp -d)
    cp "$program" "$stage/kokoromitoosu"
    cp "$here/$name.sh" "$stage/"
    cp -r "$here/lib" "$stage/lib"
    mkdir "$stage/home"
    chown -R nobody "$stage"
    chmod 755 "$stage"
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        env -i PATH="$PATH" HOME="$stage/home" LANG=C.UTF-8 \
        bash "$stage/$name.sh" "$stage/kokoromitoosu"
    status=$?
    rm -rf "$stage"
    exit $status
fi

# shellcheck source=lib/orca-session.sh
. "$here/lib/orca-session.sh"
needs_orca "$@"
start_orca_session

# fcitx5 with mozc beside the keyboard, in the one group; Qt reaches it through its plugin.
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<PROFILE
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
fcitx5 >"$work/fcitx5.log" 2>&1 &
fcitx5_pid=$!
session_pids=$fcitx5_pid
for _ in $(seq 300); do
    fcitx5-remote >/dev/null 2>&1 && break
    kill -0 "$fcitx5_pid" 2>/dev/null || break
    sleep 0.1
done
fcitx5-remote >/dev/null 2>&1 || orca_fail "fcitx5 did not start: $(tail -n 20 "$work/fcitx5.log")"
say "fcitx5 runs"

start_program env QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx "$program"
wait_for_window "^ココロミトオス" "the input window"
xdotool windowactivate --sync "$window" || fail "cannot activate the input window"
timeout 600 "$python" "$here/lib/orca_type.py" "$program_pid" "$work/speech.log" ||
    orca_fail "typing through fcitx5 and mozc went wrong (fcitx5: $(tail -n 20 "$work/fcitx5.log"))"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while names were typed"
stop_process "$fcitx5_pid"
say "names typed through fcitx5 and mozc reached the boxes while Orca read them"
