# What the run scripts of the benchmarks on a virtual display share; source it from bash as
# `. "$(dirname "$0")/run-session.sh"`. It goes to the repository's root.
#
# whole_number_or_exit NAME VALUE LEAST   ends the script with status 2 unless VALUE, its
#                                         argument NAME, is a whole number of LEAST or more
# build_and_start_display TARGET...       sets the machine up, builds the targets in build/
#                                         with the benchmarks, and starts a virtual display
#                                         with openbox, as a user's desktop has it
#                                         (tests/e2e/lib/x-session.sh)
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
bench_name=$(basename "$0" .sh)

whole_number_or_exit() {
    local name=$1 value=$2 least=$3
    case $value in
    '' | *[!0-9]*) ;;
    *)
        # Past 18 digits a number is larger than any least, and larger than the shell counts.
        if [ "${#value}" -gt 18 ] || [ "$((10#$value))" -ge "$least" ]; then
            return 0
        fi
        ;;
    esac
    echo "$bench_name: $name must be a whole number of $least or more" >&2
    exit 2
}

build_and_start_display() {
    bash scripts/setup.sh >/dev/null
    cmake --preset default -DKOKORO_BENCHMARKS=ON >/dev/null
    cmake --build build -j2 --target "$@" >/dev/null
    . tests/e2e/lib/x-session.sh
    start_x_session
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR
    echo "on $DISPLAY (Xvfb + openbox)"
}
