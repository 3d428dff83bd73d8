#!/bin/sh
# fault_test.sh VERIFIER [METHOD...]: the verifier built with a fault must
# fail and name, for each method given (all three if none), an input that
# shows the fault as float bit patterns.
verifier=$1
shift
[ $# -gt 0 ] || set -- dichotomy iteration newton
out=$("$verifier" --stride 100003 --threads 2)
test $? -eq 1 || { echo "the verifier passed the fault"; exit 1; }
for m in "$@"; do
    printf '%s\n' "$out" | grep -qE "^violation: error .* beyond the proven bound [0-9.e+-]+: $m, .* 0x[0-9a-f]{8} .*epsil 0x[0-9a-f]{8}" ||
        { echo "no violation reported for $m"; exit 1; }
done
