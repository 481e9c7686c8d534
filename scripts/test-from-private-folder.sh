#!/usr/bin/env bash
# Runs the tests that hand work to an unprivileged user (ctest label "unprivileged") once more,
# from copies of their programs in a fresh folder only its owner may enter, as a build in a
# checkout under /root is: whatever such a user must reach may not lie beside the programs.
#   scripts/test-from-private-folder.sh [build folder]    (build/debug when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}

mapfile -t names < <(ctest --test-dir "$build" -N -L '^unprivileged$' |
    sed -n 's/^ *Test *#[0-9]*: *//p')
if [ ${#names[@]} -eq 0 ]; then
    echo "no test labelled unprivileged in $build" >&2
    exit 1
fi

private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
for name in "${names[@]}"; do
    program=$(find "$build/tests" -type f -name "$name" -perm -u+x | head -n 1)
    if [ -z "$program" ]; then
        echo "$name is not built in $build" >&2
        exit 1
    fi
    cp "$program" "$private/"
done

# The environment ctest gives them.
export QT_QPA_PLATFORM=offscreen LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 ASAN_OPTIONS=detect_leaks=0
failed=()
for name in "${names[@]}"; do
    echo "== $name, run from $private"
    "$private/$name" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed from a private folder: ${failed[*]}" >&2
    exit 1
fi
echo "all ${#names[@]} passed from a private folder"
