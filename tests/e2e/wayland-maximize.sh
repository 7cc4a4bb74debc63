#!/usr/bin/env bash
# Under weston, where Qt draws the frames: start, diagnose and issue the card by clicks; no
# title bar offers maximize; the compositor's maximize on each window leaves the program
# running and the window at its own size, and so does a drag on an edge; End ends the
# program with status 0.
set -u
. "$(dirname "$0")/lib/x-session.sh"
. "$(dirname "$0")/lib/wayland-session.sh"
program=$1

start_wayland_session weston
start_wayland_program "$program"


maximize_by_keys super+shift+m "${input[@]}"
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
maximize_by_keys super+shift+m "${result[@]}"
result_at=("$left" "$top")
click_at $((left + 48)) $((top + 12)) # カード発行
click_where_maximize_was "${card[@]}"
maximize_by_keys super+shift+m "${card[@]}"
press_title_button 17 "${card[1]}"
end_from_result_window
say "the program ended with status 0"
