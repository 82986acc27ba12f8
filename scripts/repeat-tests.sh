#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole test suite N times in a row and prints, for each test that failed at least once,
# how many of the runs it failed. A suite that passes once may still fail at random: this finds
# out.
#
# Usage: scripts/repeat-tests.sh N [--load] [--asan]
#   --load  two busy loops run on the CPUs beside the tests, as on a machine doing other work
#   --asan  the tests of an AddressSanitizer and UndefinedBehaviorSanitizer build, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 N [--load] [--asan]" >&2; exit 2; }
shift
load=false
build_dir=build
build_type=RelWithDebInfo
extra_flags=()
for option in "$@"; do
    case "$option" in
    --load) load=true ;;
    --asan)
        build_dir=build-asan
        build_type=Debug
        extra_flags=(-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
            -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined")
        ;;
    *) echo "usage: $0 N [--load] [--asan]" >&2; exit 2 ;;
    esac
done

scripts/ensure-deps.sh test
[[ -f "$build_dir/build.ninja" ]] \
    || cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${extra_flags[@]}"
cmake --build "$build_dir"

busy=()
stop_busy() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
if $load; then
    for _ in 1 2; do
        (while :; do :; done) &
        busy+=($!)
    done
fi

# A leak report at exit is not what these runs look for; every other sanitizer finding fails.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

logs=$(mktemp -d)
declare -A failures=()
for ((run = 1; run <= runs; ++run)); do
    log="$logs/run-$run.log"
    if (cd "$build_dir" && ctest --output-on-failure --timeout 900) >"$log" 2>&1; then
        echo "run $run of $runs: all passed"
    else
        failed=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log")
        echo "run $run of $runs: failed: $(echo $failed)   (log: $log)"
        for test in $failed; do failures[$test]=$((${failures[$test]:-0} + 1)); done
    fi
done

echo
if [[ ${#failures[@]} -eq 0 ]]; then
    echo "0 failures in $runs runs."
    exit 0
fi
echo "Failures over $runs runs:"
for test in "${!failures[@]}"; do
    printf '  %-28s %d of %d\n' "$test" "${failures[$test]}" "$runs"
done
exit 1
