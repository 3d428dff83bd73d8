#!/bin/sh
# A wrong option is an error, named, with status 2: never a run.
for args in "--stride abc" "--stride 0" "--stride 5x" "--stride" "--threads -1" "--goal x" "--frobnicate" \
            "--full --time"; do
    out=$(timeout 10 "$1" $args 2>&1)
    status=$?
    test $status -eq 2 || { echo "verify $args: status $status"; exit 1; }
    printf '%s\n' "$out" | grep -q '^verify: ' || { echo "verify $args: no message"; exit 1; }
done
