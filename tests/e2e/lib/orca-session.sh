# Orca on a virtual desktop of its own, speaking into a log; source it from bash.
#
# needs_orca                 skips the test unless Orca, speech-dispatcher and pyatspi are there
#                            and no Orca runs for this user yet (Orca refuses a second one for
#                            the same user, on any session); then puts the test on a session
#                            bus of its own (the script starts again under dbus-run-session)
# start_orca_session         the X session of x-session.sh, speech-dispatcher writing each
#                            utterance as a line of $work/speech.log, and Orca, once it speaks;
#                            skips the test when Orca refuses to start beside another one
# orca_fail MESSAGE          fails, showing what Orca said and the end of its debug log
# Everything started is ended when the sourcing script exits, and so are the processes whose
# ids the script adds to $session_pids. $python is Debian's python3, which has the AT-SPI
# bindings (own-session-bus.sh).

# shellcheck source=own-session-bus.sh
. "$(dirname "${BASH_SOURCE[0]}")/own-session-bus.sh"

# The Orcas that run for this user, as Orca itself looks for them; fails when there are none.
other_orcas() {
    local pids
    pids=$(pgrep -u "$(id -u)" -x orca) || return 1
    echo "${pids//$'\n'/ }"
}

needs_orca() {
    local tool
    for tool in dbus-update-activation-environment orca speech-dispatcher \
        /usr/lib/speech-dispatcher-modules/sd_generic "$python"; do
        command -v "$tool" >/dev/null || [ -x "$tool" ] ||
            { echo "$(basename "$0" .sh): SKIP: $tool is not installed"; exit 77; }
    done
    "$python" -c 'import pyatspi, gi' 2>/dev/null ||
        { echo "$(basename "$0" .sh): SKIP: $python has no pyatspi (python3-pyatspi)"; exit 77; }
    # Orca runs once per user, whatever the session: a second one refuses to start.
    local others
    if others=$(other_orcas); then
        echo "$(basename "$0" .sh): SKIP: another Orca runs for this user (process $others)," \
            "and Orca refuses to start a second one"
        exit 77
    fi
    # A session bus of the test's own, on which the accessibility bus starts by activation.
    own_session_bus "$@"
}

# shellcheck source=x-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

orca_pid=""
speech_pid=""
# Further processes the test starts on the session, ended with it.
session_pids=""
# Orca may take its time over an ending, or not end on a plain kill at all.
stop_process() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
orca_session_cleanup() {
    # The program first, so that Orca does not read it going.
    local pid
    for pid in $program_pid $session_pids $orca_pid $speech_pid; do
        stop_process "$pid"
    done
    program_pid=""
    # What those started on their own, such as the input method's conversion server, carries
    # this session's runtime folder in its environment, which no other session has.
    local environ
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != $$ ] && tr '\0' '\n' 2>/dev/null <"$environ" |
            grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && kill "$pid" 2>/dev/null
    done
    x_session_cleanup
}
trap orca_session_cleanup EXIT

orca_fail() {
    say "Orca said:"
    sed 's/^/    /' "$work/speech.log" 2>/dev/null | tail -n 60
    say "the end of Orca's debug log:"
    tail -n 80 "$work/orca-debug.log" 2>/dev/null | sed 's/^/    /'
    fail "$@"
}

start_orca_session() {
    start_x_session
    export HOME="$work/home"
    mkdir -p "$HOME"
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME \
        HOME || fail "the session bus took no environment for the accessibility bus"

    # speech-dispatcher with one module, which writes each utterance as a line of the speech
    # log; it still opens an audio output, which libao's null driver gives it.
    local speech="$work/speechd"
    mkdir -p "$speech/modules" "$work/speechd-log"
    echo "default_driver=null" >"$HOME/.libao"
    cat >"$speech/speechd.conf" <<CONF
LogLevel 3
AudioOutputMethod "libao"
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
DefaultLanguage "en"
CONF
    cat >"$speech/modules/log.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $work/speech.log"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
AddVoice "en" "MALE1" "log"
AddVoice "ja" "MALE1" "log"
DefaultVoice "log"
CONF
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

    # Orca with settings of its own; it turns accessibility on for the programs started after.
    mkdir -p "$work/orca"
    orca --user-prefs="$work/orca" --debug-file="$work/orca-debug.log" >"$work/orca.out" 2>&1 &
    orca_pid=$!
    for _ in $(seq 600); do
        grep -q "Screen reader on" "$work/speech.log" && break
        kill -0 "$orca_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q "Screen reader on" "$work/speech.log"; then
        # One that another test run started after the check above, under a lock of its own.
        grep -q "Another screen reader process is already running" "$work/orca.out" &&
            skip "another Orca started for this user meanwhile (process $(other_orcas)), and" \
                "Orca refuses to start a second one"
        orca_fail "Orca did not start speaking: $(tail -n 20 "$work/orca.out")"
    fi
    say "Orca speaks"
}
