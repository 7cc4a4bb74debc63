# The Windows program under Wine on a virtual display; source it from bash after
# ../e2e/lib/x-session.sh, with wine_run naming the build's wine-run.sh.
#
# Each test gets a Wine prefix of its own (Wine puts all programs of a prefix on the display
# of the first), whose server runs from here until it is ended with the X session.
#
# press_until RE WHAT TARGET KEY...  presses KEY... in TARGET until a window matching RE is up;
#                                    its id in $window
# press_until_gone PID TARGET KEY... presses KEY... in TARGET, at most three times, until the
#                                    process PID has ended
# issue_card          on the session started, starts the packaged program, diagnoses and
#                     issues the card; the input window in $input_window, the card in
#                     $card_window
# ask_to_print_card   starts a session and the packaged program, issues the card and presses
#                     印刷; the card in $card_window, the question box in $window
# registry_key KEY    the key of the prefix's registry as text; status 1 when it is not there
: "${work:?set by x-session.sh}" "${wine_run:?the wine-run.sh of the build}" "${program_pid?}"
export KOKORO_WINEPREFIX="$work/wine-prefix"
# Ends the servers of all the prefixes that the test made below its folder, which run until
# they are ended, whichever way the test ends.
end_wine_servers() {
    local registry
    for registry in "$work"/*/system.reg; do
        [ -f "$registry" ] || continue
        KOKORO_WINEPREFIX=$(dirname "$registry") "$wine_run" --server-kill 2>/dev/null
    done
}
trap 'end_wine_servers; x_session_cleanup' EXIT
"$wine_run" --server-start || fail "cannot start the Wine server of the test's prefix"

# A key as text; reg export writes UTF-16. Status 1 when the key is not there; 2, with what reg
# said, when reg could not export it three times over for another reason: reading a key changes
# nothing, and the program under test is not reg.
registry_key() {
    local status file="Z:${work//\//\\}\\key.reg"
    for _ in 1 2 3; do
        status=0
        rm -f "$work/key.reg"
        "$wine_run" reg export "$1" "$file" /y >"$work/reg.log" 2>&1 || status=$?
        if [ "$status" -eq 0 ]; then
            iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
            return 0
        fi
        grep -q "Unable to find the specified registry key" "$work/reg.log" && return 1
        echo "reg export $1 ended with status $status: $(tr -d '\r' <"$work/reg.log")" >&2
        sleep 1
    done
    return 2
}

# A window that Wine has just mapped can miss the first keys while Wine is still making it
# the active window; the keys are pressed again while nothing has come of them.
press_until() {
    local pattern=$1 what=$2 target=$3
    shift 3
    for _ in 1 2 3; do
        press_in "$target" "$@"
        for _ in $(seq 50); do
            window=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
            [ -n "$window" ] && return 0
            kill -0 "$program_pid" 2>/dev/null || fail "the program ended before $what appeared"
            sleep 0.2
        done
        say "no $what 10 seconds after pressing $*; pressing again"
    done
    fail "no $what after pressing $* three times"
}

press_until_gone() {
    local pid=$1 target=$2
    shift 2
    for _ in 1 2 3; do
        press_in "$target" "$@"
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.2
        done
        say "the program still runs 10 seconds after pressing $*; pressing again"
    done
}

issue_card() {
    start_program "$wine_run" --folder-only "${package:?the folder of the package}/kokoromitoosu.exe"
    wait_for_window "^ココロミトオス" "the input window"
    input_window=$window
    press_until "^診断結果$" "the result window" "$input_window" Return
    press_in "$window" Tab space
    wait_for_window "^IDカード$" "the ID card"
    card_window=$window
}

ask_to_print_card() {
    start_x_session
    issue_card
    press_in "$card_window" alt+p
    wait_for_window "^IDカード発行$" "the question box"
}
