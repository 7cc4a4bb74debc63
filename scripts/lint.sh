#!/usr/bin/env bash
# Runs clang-tidy and cppcheck over the program's own C++ from a build's compile commands,
# checks that clang-format leaves every file as it is, and runs shellcheck over the shell
# scripts and pyflakes over the Python; any finding fails.
# usage: lint.sh [BUILD_DIR]   (default build; it must have been configured and built)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(cd "${1:-build}" && pwd)
jobs=${LINT_JOBS:-$(nproc)}

if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint: $build/compile_commands.json is missing; build first (bash scripts/build.sh)" >&2
    exit 1
fi
for tool in clang-tidy cppcheck clang-format python3 shellcheck pyflakes3; do
    command -v "$tool" >/dev/null || {
        echo "lint: $tool is not installed (bash scripts/setup.sh installs it)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only our own sources: nothing generated in the build tree (moc, rcc, autogen). cppcheck gets
# them without the folders of moc's output, whose files check for Qt's headers, which it
# does not read.
python3 - "$build/compile_commands.json" "$source_dir" "$build" "$work" <<'PY'
import json, os, re, sys
commands, source, build, out = sys.argv[1:]
source = os.path.realpath(source) + os.sep
build = os.path.realpath(build) + os.sep
ours = []
for entry in json.load(open(commands)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(source) and not path.startswith(build):
        ours.append(entry)
json.dump(ours, open(os.path.join(out, "compile_commands.json"), "w"), indent=1)
os.mkdir(os.path.join(out, "cppcheck"))
for entry in ours:
    entry["command"] = re.sub(r"-I\S*_autogen/include\S*", "", entry["command"])
json.dump(ours, open(os.path.join(out, "cppcheck", "compile_commands.json"), "w"), indent=1)
PY
mapfile -t files < <(python3 -c 'import json, sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' "$work/compile_commands.json" | sed "/^$/d" | sort -u)
echo "lint: ${#files[@]} files"
# A check of no file would find nothing and pass.
if [ ${#files[@]} -eq 0 ]; then
    echo "lint: $build/compile_commands.json names none of our files" >&2
    exit 1
fi

status=0
start=$SECONDS
# Headers are checked where our sources include them; Qt's and the system's are not.
if ! printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$work" --quiet \
    --header-filter="^$source_dir/(engine|platform|ui|app|tools|tests|bench)/" >"$work/clang-tidy.log" 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' \
        "$work/clang-tidy.log" || true
    echo "lint: clang-tidy found the above"
    status=1
fi
echo "lint: clang-tidy took $((SECONDS - start)) s"

start=$SECONDS
# Qt's macros and types come from cppcheck's Qt library configuration, not from Qt's headers.
if ! cppcheck --project="$work/cppcheck/compile_commands.json" --library=qt --std=c++20 \
    --enable=warning,performance,portability --inline-suppr --error-exitcode=1 --quiet \
    -j "$jobs" --suppress=missingIncludeSystem --suppress=missingInclude \
    --config-exclude=/usr/include "--cppcheck-build-dir=$work/cppcheck" 2>"$work/cppcheck.log"; then
    cat "$work/cppcheck.log"
    echo "lint: cppcheck found the above"
    status=1
fi
echo "lint: cppcheck took $((SECONDS - start)) s"

# Every C++ file of ours, headers included, as the root .clang-format lays it out: the files git
# tracks, or in a copy of the sources without git every one outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    sources=$(git ls-files '*.cpp' '*.h')
else
    sources=$(find . \( -path './build*' -o -path './.*' \) -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ -z "$sources" ]; then
    echo "lint: found no C++ file to check the formatting of" >&2
    exit 1
fi
mapfile -t formatted <<<"$sources"
echo "lint: formatting of ${#formatted[@]} files"
if ! clang-format --dry-run --Werror "${formatted[@]}" 2>"$work/clang-format.log"; then
    cat "$work/clang-format.log"
    echo "lint: clang-format would change the above"
    status=1
fi

# The shell scripts (each followed into the helpers it sources, as .shellcheckrc sets) and the
# Python files, as git tracks them or, without git, every one outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    scripts=$(git ls-files '*.sh' '*.sh.in' .ci/run)
    python=$(git ls-files '*.py')
else
    scripts=$(find . \( -path './build*' -o -path './node_modules' -o -path './.git' \) -prune -o \
        -type f \( -name '*.sh' -o -name '*.sh.in' -o -path ./.ci/run \) -print | sed 's|^\./||' | sort)
    python=$(find . \( -path './build*' -o -path './node_modules' -o -path './.git' \) -prune -o \
        -type f -name '*.py' -print | sed 's|^\./||' | sort)
fi
mapfile -t shell_files <<<"$scripts"
mapfile -t python_files <<<"$python"
echo "lint: shellcheck over ${#shell_files[@]} scripts, pyflakes over ${#python_files[@]} Python files"
if ! shellcheck --shell=bash "${shell_files[@]}" >"$work/shellcheck.log" 2>&1; then
    cat "$work/shellcheck.log"
    echo "lint: shellcheck found the above"
    status=1
fi
if ! pyflakes3 "${python_files[@]}" >"$work/pyflakes.log" 2>&1; then
    cat "$work/pyflakes.log"
    echo "lint: pyflakes found the above"
    status=1
fi

[ "$status" -eq 0 ] &&
    echo "lint: clang-tidy, cppcheck, clang-format, shellcheck and pyflakes found nothing"
exit "$status"
