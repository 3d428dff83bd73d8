#!/bin/sh
# The verifier built over a broken stop rule must fail and name, for each
# method, an input that shows the fault as float bit patterns.
out=$("$1" --stride 100003 --threads 2)
test $? -eq 1 || { echo "the verifier passed a broken stop rule"; exit 1; }
for m in dichotomy iteration newton; do
    printf '%s\n' "$out" | grep -qE "^violation: error .* beyond the proven bound [0-9.e+-]+: $m, .* 0x[0-9a-f]{8} .*epsil 0x[0-9a-f]{8}" ||
        { echo "no violation reported for $m"; exit 1; }
done
