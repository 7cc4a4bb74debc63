#!/usr/bin/env bash
# Orca itself reads the program, started after it, while the keyboard moves through the name
# boxes, the results and the card's menu; each utterance is written to a speech log.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$0" .sh)

python=/usr/bin/python3
speech_module=/usr/lib/speech-dispatcher-modules/sd_generic
for tool in dbus-run-session dbus-update-activation-environment orca speech-dispatcher \
    "$speech_module" "$python"; do
    command -v "$tool" >/dev/null || [ -x "$tool" ] ||
        { echo "$name: SKIP: $tool is not installed"; exit 77; }
done
"$python" -c 'import pyatspi, gi' 2>/dev/null ||
    { echo "$name: SKIP: $python has no pyatspi (python3-pyatspi)"; exit 77; }

# Orca runs once per user and would replace, that is end, one already running.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "$name: SKIP: Orca already runs for this user"
    exit 77
fi

# A session bus of the test's own, on which the accessibility bus starts by activation.
if [ -z "${KOKORO_OWN_SESSION_BUS:-}" ]; then
    exec dbus-run-session -- env KOKORO_OWN_SESSION_BUS=1 bash "$0" "$@"
fi

. "$here/x-session.sh"
orca_pid=""
speech_pid=""
# Orca may take its time over an ending, or not end on a plain kill at all.
stop() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
orca_cleanup() {
    for pid in $orca_pid $speech_pid; do
        stop "$pid"
    done
    x_session_cleanup
}
trap orca_cleanup EXIT
# What Orca heard and said, should the test fail.
orca_fail() {
    say "Orca said:"
    sed 's/^/    /' "$work/speech.log" 2>/dev/null | tail -n 60
    say "the end of Orca's debug log:"
    tail -n 80 "$work/orca-debug.log" 2>/dev/null | sed 's/^/    /'
    fail "$@"
}

start_x_session
export HOME="$work/home"
mkdir -p "$HOME"
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME HOME ||
    fail "the session bus took no environment for the accessibility bus"

# speech-dispatcher with one module, which writes each utterance as a line of the speech log;
# it still opens an audio output, which libao's null driver gives it.
speech="$work/speechd"
mkdir -p "$speech/modules" "$work/speechd-log"
echo "default_driver=null" >"$HOME/.libao"
cat >"$speech/speechd.conf" <<EOF
LogLevel 3
AudioOutputMethod "libao"
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
DefaultLanguage "en"
EOF
cat >"$speech/modules/log.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $work/speech.log"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
AddVoice "en" "MALE1" "log"
AddVoice "ja" "MALE1" "log"
DefaultVoice "log"
EOF
: >"$work/speech.log"
speech-dispatcher --run-single --timeout 0 --config-dir "$speech" \
    --communication-method unix_socket --socket-path "$work/speechd.sock" \
    --log-dir "$work/speechd-log" --pid-file "$work/speechd.pid" >"$work/speechd.out" 2>&1 &
speech_pid=$!
for _ in $(seq 300); do
    [ -S "$work/speechd.sock" ] && break
    kill -0 "$speech_pid" 2>/dev/null || break
    sleep 0.1
done
[ -S "$work/speechd.sock" ] || fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"

# Orca with settings of its own, first; it turns accessibility on for the programs after it.
mkdir -p "$work/orca"
orca --user-prefs="$work/orca" --debug-file="$work/orca-debug.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 600); do
    grep -q "Screen reader on" "$work/speech.log" && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
grep -q "Screen reader on" "$work/speech.log" ||
    orca_fail "Orca did not start speaking: $(tail -n 20 "$work/orca.out")"
say "Orca speaks"

start_program "$program"
wait_for_window "^ココロミトオス" "the input window"
xdotool windowactivate --sync "$window" || fail "cannot activate the input window"
timeout 600 "$python" "$here/orca-reads.py" "$program_pid" "$work/speech.log" ||
    orca_fail "Orca did not read the program as expected"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while Orca read it"
say "Orca read the name boxes, the results and the card's menu, and the program kept answering"
