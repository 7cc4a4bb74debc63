#!/usr/bin/env bash
# Under weston, where Qt draws the frames: start, diagnose and issue the card by clicks; no
# title bar offers maximize; the compositor's maximize on each window leaves the program
# running and the window at its own size, and so does a drag on an edge; End ends the
# program with status 0.
set -u
. "$(dirname "$0")/x-session.sh"
. "$(dirname "$0")/wayland-session.sh"
program=$1

start_wayland_session
start_wayland_program "$program"

# Each window's client area in pixels, with the colour of its ground at the bottom corners.
input=(255,255,192 359 271 "the input window")
result=(64,0,0 481 195 "the result window")
card=(0,0,0 367 122 "the ID card")

# The title bar is 30 pixels high above the client area; the frame is 3 pixels wide at the
# sides; Qt's maximize button is centred 40 pixels and its close button 17 pixels inside the
# frame's right edge.
press_title_button() {
    local inside=$1 width=$2
    click_at $((left + width + 3 - inside)) $((top - 15))
}

wait_for_request() {
    local name=$1 before=$2 what=$3
    for _ in $(seq 100); do
        [ "$(count_requests "$name")" -gt "$before" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended after maximize on $what"
        sleep 0.1
    done
    fail "$what sent no $name within 10 seconds"
}

# A click on the caption makes the window active; the compositor's own keys (Super+Shift+M)
# then maximize it. It asks at once to be restored, and is found at its place and size again.
maximize() {
    local what=$4
    find_window "$@"
    local shown_at="$left $top" restored
    click_at $((left + 60)) $((top - 15))
    restored=$(count_requests unset_maximized)
    xdotool key super+shift+m
    wait_for_request unset_maximized "$restored" "$what, maximized by the compositor,"
    find_window "$@"
    [ "$left $top" = "$shown_at" ] || fail "$what moved from $shown_at to $left $top"
    say "$what was maximized, is still running and keeps its size"
}

# Where Qt's frame has its maximize button, the program's title bar has none: a click there
# asks for nothing (checked at the end, once later requests show that it was handled). On the
# input window the program's own minimize button lies there.
click_where_maximize_was() {
    find_window "$@"
    press_title_button 40 "$2"
}

maximize "${input[@]}"
# A drag on the frame's right edge: the compositor resizes, the window keeps its size.
resizes=$(count_requests resize)
xdotool mousemove --window "$compositor" $((left + 359 + 1)) $((top + 100)) mousedown 1
for _ in $(seq 15); do
    xdotool mousemove_relative 10 0
    sleep 0.05
done
xdotool mouseup 1
[ "$(count_requests resize)" -gt "$resizes" ] || fail "the drag started no resize"
find_window "${input[@]}"
say "the input window keeps its size when its edge is dragged"
click_at $((left + 328)) $((top + 132)) # 診断
click_where_maximize_was "${result[@]}"
maximize "${result[@]}"
result_at=("$left" "$top")
click_at $((left + 48)) $((top + 12)) # カード発行
click_where_maximize_was "${card[@]}"
maximize "${card[@]}"
press_title_button 17 "${card[1]}"
find_window "${result[@]}"
[ "$left $top" = "${result_at[*]}" ] || fail "the result window moved once the card closed"
click_at $((left + 240)) $((top + 184)) # End
wait_for_exit 10
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q "fatal error" "$work/program.log" && fail "the Wayland connection failed"
[ "$(count_requests set_maximized)" -eq 0 ] || fail "a title bar asked to be maximized"
say "the program ended with status 0"
