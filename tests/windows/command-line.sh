#!/usr/bin/env bash
# The packaged Windows program's command line under Wine, as a Windows user meets it, with the
# statuses of Linux (0 for --help and --version, 2 for what it refuses): redirected to a pipe,
# the answer in UTF-8 bytes; in a console, its characters; started by `start /wait` in a command
# prompt, in the prompt's console before the prompt's next line; with no console at all, the
# same text in a message box.
# usage: command-line.sh PACKAGE-FOLDER WINE-RUN MESSAGE-BOX-TEXT.exe
set -u
. "$(dirname "$0")/../e2e/lib/x-session.sh"
package=$1
wine_run=$2
message_box_text=$3
. "$(dirname "$0")/wine-session.sh"

program="$package/kokoromitoosu.exe"
[ -f "$program" ] || fail "no packaged program in $package (scripts/windows.sh package lays it out)"
command -v script >/dev/null || skip "script (util-linux) is not installed"
version=$(basename "$package")
version=${version#kokoromitoosu-}
version=${version%-win64}

usage='Usage: kokoromitoosu [OPTION]
ココロミトオス, a mock diagnosis of your name, in Japanese.
Without an option it opens its input window on the display.

  -h, --help     show this help and exit
  -v, --version  show the version and exit'
try_help="Try 'kokoromitoosu --help' for more information."
# Each case, its fields split at "|": the arguments; the status; the text; and whether it is the
# answer asked for (stdout) or a refusal (stderr).
cases=(
    "--help|0|$usage|out"
    "-v|0|kokoromitoosu $version|out"
    "名前|2|kokoromitoosu: unexpected argument '名前'
$try_help|err"
    "--設定|2|kokoromitoosu: unknown option '--設定'
$try_help|err"
)

# Each way of starting it is given a minute: a message box that nobody closes would hold it.
# What a terminal shows of a console's output: Wine's console moves the cursor over a space
# and hides it while it writes; Windows ends each line with CR.
as_shown() {
    perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\e\][^\a]*\a//g; s/\r//g'
}

expect_text() {
    local where=$1 got=$2 expected=$3
    [ "$got" = "$expected" ] || fail "$where shows
$(printf '%s\n' "$got" | sed 's/^/    | /')
instead of
$(printf '%s\n' "$expected" | sed 's/^/    | /')"
}

# The names of the display's windows that are shown and named, a line each, for a failure's
# message.
shown_windows() {
    local id name
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null)
        [ -n "$name" ] && printf '\n    %s' "$name"
    done
}

windows_program=$("$wine_run" winepath -w "$program" 2>/dev/null | tr -d '\r')
prompt_script="$work/answer.cmd"
# %* hands on the arguments as typed; the status of start /wait is the program's own.
printf '@echo off\r\nstart /wait "" "%s" %%*\r\necho status=%%errorlevel%%\r\n' \
    "$windows_program" >"$prompt_script"

start_x_session
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected_status text stream <<<"${case//$'\n'/$'\a'}"
    text=${text//$'\a'/$'\n'}
    read -ra words <<<"$arguments"
    say "kokoromitoosu ${words[*]}"

    # Redirected to pipes: the bytes of UTF-8 on the stream that holds the answer alone.
    timeout 60 "$wine_run" --folder-only "$program" "${words[@]}" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = "$expected_status" ] ||
        fail "redirected, it ended with status $status, not $expected_status"
    other=err
    [ "$stream" = err ] && other=out
    expect_text "redirected, std$stream" "$(tr -d '\r' <"$work/$stream")" "$text"
    [ ! -s "$work/$other" ] || fail "redirected, std$other holds $(cat "$work/$other")"

    # In a terminal, which Wine gives the program as its console.
    printf -v command '%q ' "$wine_run" --folder-only "$program" "${words[@]}"
    timeout 60 script -qec "$command; echo status=\$?" /dev/null </dev/null >"$work/console" 2>&1
    expect_text "in a console" "$(as_shown <"$work/console")" "$text
status=$expected_status"

    # The prompt does not wait for a program with windows unless told: start /wait.
    printf -v command '%q ' "$wine_run" --folder-only cmd /c "$prompt_script" "${words[@]}"
    timeout 60 script -qec "$command" /dev/null </dev/null >"$work/prompt" 2>&1
    expect_text "started by start /wait in a command prompt" "$(as_shown <"$work/prompt")" \
        "$text
status=$expected_status"

    # Started apart from any console, as from a shortcut: a message box of the program's name.
    start_program "$wine_run" --folder-only start /wait /unix "$program" "${words[@]}"
    if ! "$wine_run" "$message_box_text" ココロミトオス 30 >"$work/box" 2>"$work/box.err"; then
        state="the program has ended"
        kill -0 "$program_pid" 2>/dev/null && state="the program still runs"
        fail "no message box without a console: $(cat "$work/box.err"); $state; the display's" \
            "windows: $(shown_windows)"
    fi
    expect_text "the message box without a console" "$(tr -d '\r' <"$work/box")" "$text"
    wait_for_exit 20
    [ "$status" = "$expected_status" ] ||
        fail "without a console, it ended with status $status, not $expected_status"
done
say "each answer reached the user, with its status, by pipe, console, prompt and message box"
