#!/usr/bin/env bash
# Without a display that answers the program says so in one line, with the way to a virtual
# one, and ends with status 2: no display named, a dead X server, an X server that never
# answers (after waiting at least 3.5 seconds), X asked for without DISPLAY, a dead Wayland
# display; an X server that is slow to answer (a second) is waited for. The command it offers
# starts this program, however it was started.
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# Four display numbers with no server behind them: no lock file and no socket.
free=()
for number in $(seq 900 999); do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
        free+=("$number")
        [ "${#free[@]}" -eq 4 ] && break
    fi
done
[ "${#free[@]}" -eq 4 ] || { echo "no-display: SKIP: no free display number"; exit 77; }
dead=":${free[0]}"

# An X server that takes the connection and never says a word: a listener on the second
# number's socket that accepts nothing.
silent=":${free[1]}"
silent_socket="/tmp/.X11-unix/X${free[1]}"
mkdir -p /tmp/.X11-unix 2>/dev/null
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
print("listening", flush=True)
time.sleep(600)' "$silent_socket" >"$work/silent.out" 2>&1 &
listener=$!
trap 'kill "$listener" 2>/dev/null; rm -f "$silent_socket"; rm -rf "$work"' EXIT
# Waits up to 10 seconds for a helper server to say in its output file that it listens.
listening() {
    for _ in $(seq 100); do
        grep -q listening "$1" && return 0
        sleep 0.1
    done
    return 1
}
listening "$work/silent.out" || { echo "no-display: SKIP: cannot listen on $silent_socket"; exit 77; }

failures=0
# name | environment (beside an empty DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM) | said
cases=(
    "no display|-|DISPLAY is not set"
    "dead X server|DISPLAY=$dead|cannot connect to the X display $dead"
    "X server that never answers|DISPLAY=$silent|the X display $silent did not answer within 4 seconds"
    "xcb without DISPLAY|QT_QPA_PLATFORM=xcb|DISPLAY is not set"
    "dead Wayland display, no X|WAYLAND_DISPLAY=kokoro-dead XDG_RUNTIME_DIR=$work/runtime|DISPLAY is not set"
    "Wayland asked for, dead|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kokoro-dead XDG_RUNTIME_DIR=$work/runtime|cannot connect to the Wayland display kokoro-dead"
    "Wayland then X, both dead|QT_QPA_PLATFORM=wayland;xcb WAYLAND_DISPLAY=kokoro-dead XDG_RUNTIME_DIR=$work/runtime DISPLAY=$dead|cannot connect to the Wayland display kokoro-dead; cannot connect to the X display $dead"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name settings reason <<<"$row"
    [ "$settings" = "-" ] && settings=""
    # Core dumps land in the work folder, where a dump would be found.
    started=$(date +%s%N)
    # shellcheck disable=SC2086
    output=$(cd "$work" && ulimit -c unlimited 2>/dev/null
        timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
            $settings "$program" 2>&1)
    status=$?
    waited_ms=$((($(date +%s%N) - started) / 1000000))
    problem=""
    if [ "$name" = "X server that never answers" ] && [ "$waited_ms" -lt 3500 ]; then
        problem="it gave up after $waited_ms ms, before 3.5 s"
    elif [ "$status" -ne 2 ]; then
        problem="it ended with status $status, not 2"
    elif [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ]; then
        problem="it did not say it in one line"
    else
        case "$output" in
            *"($reason);"*xvfb-run*) ;;
            *) problem="it did not say ($reason) and how to use a virtual display" ;;
        esac
    fi
    if compgen -G "$work/core*" >/dev/null; then
        problem="it dumped core"
        rm -f "$work"/core*
    fi
    if [ -n "$problem" ]; then
        echo "no-display: FAIL: $name: $problem; it said: $output"
        failures=$((failures + 1))
    else
        echo "no-display: $name: status 2, said: $output"
    fi
done
# An X server that answers only after a second: a relay on the fourth number's socket that
# waits that long before it passes the connection on to a real server on the third. The
# program waits for it and goes on to its windows.
if command -v Xvfb >/dev/null; then
    Xvfb ":${free[2]}" -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.log" &
    xvfb=$!
    slow_socket="/tmp/.X11-unix/X${free[3]}"
    python3 -c 'import os, socket, sys, threading, time
real, slow = sys.argv[1], sys.argv[2]
for _ in range(100):
    if os.path.exists(real):
        break
    time.sleep(0.1)
listener = socket.socket(socket.AF_UNIX)
listener.bind(slow)
listener.listen(8)
print("listening", flush=True)
def pump(source, sink):
    try:
        while data := source.recv(65536):
            sink.sendall(data)
    except OSError:
        pass
    for end in (source, sink):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
while True:
    client, _ = listener.accept()
    time.sleep(1)
    server = socket.socket(socket.AF_UNIX)
    server.connect(real)
    threading.Thread(target=pump, args=(client, server), daemon=True).start()
    threading.Thread(target=pump, args=(server, client), daemon=True).start()' \
        "/tmp/.X11-unix/X${free[2]}" "$slow_socket" >"$work/slow.out" 2>&1 &
    relay=$!
    trap 'kill "$listener" "$relay" "$xvfb" 2>/dev/null; rm -f "$silent_socket" "$slow_socket"; rm -rf "$work"' EXIT
    if ! listening "$work/slow.out"; then
        echo "no-display: FAIL: the slow X server did not start: $(cat "$work/slow.out" "$work/xvfb.log")"
        failures=$((failures + 1))
    else
        # Still running well after the display check's allowance: it took the display.
        output=$(cd "$work" && timeout 8 env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE \
            QT_QPA_PLATFORM=xcb DISPLAY=":${free[3]}" "$program" 2>&1)
        status=$?
        if [ "$status" -ne 124 ]; then
            echo "no-display: FAIL: X server slow to answer: it ended with status $status; it said: $output"
            failures=$((failures + 1))
        else
            echo "no-display: X server slow to answer: waited for, and still running after 8 s"
        fi
    fi
else
    echo "no-display: FAIL: no Xvfb for the slow X server"
    failures=$((failures + 1))
fi

# Started by its absolute path, by a path from another folder (with a space in its name) and by
# its name on the PATH: the offered command, run from the same folder with the same PATH,
# names this program.
mkdir -p "$work/a folder/bin"
ln -s "$program" "$work/a folder/bin/kokoromitoosu"
# how | folder it is started in | PATH before the usual one | the command typed
starts=(
    "absolute path|/|-|$program"
    "relative path|$work/a folder|-|bin/kokoromitoosu"
    "name on the PATH|/|$work/a folder/bin|kokoromitoosu"
)
for row in "${starts[@]}"; do
    IFS='|' read -r how folder path typed <<<"$row"
    [ "$path" = "-" ] && path="" || path="$path:"
    output=$(cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u XDG_SESSION_TYPE PATH="$path$PATH" "$typed" 2>&1)
    offered=${output#*xvfb-run -a }
    # The offered command as the shell reads it, from that folder with that PATH.
    started=$(cd / && cd "$folder" && PATH="$path$PATH" && eval "set -- $offered" &&
        [ $# -eq 1 ] && readlink -f "$(command -v "$1")")
    if [ "$offered" = "$output" ] || [ "$started" != "$(readlink -f "$program")" ]; then
        echo "no-display: FAIL: started by its $how, it offered a command that does not start it: $output"
        failures=$((failures + 1))
    else
        echo "no-display: started by its $how, it offered: xvfb-run -a $offered"
    fi
done
[ "$failures" -eq 0 ]
