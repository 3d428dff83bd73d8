#!/bin/sh
# digest_test.sh STRIDE VERIFIER FAULTY [within]: the verifier built with a
# fault (FAULTY) must give another digest of the results than the verifier
# itself on the same run of every STRIDE-th float: a change of results
# changes the record. With "within", the fault keeps every result within
# its bound and the faulty verifier must report no violation: only the
# digest can show it.
run() { timeout 240 "$1" --stride "$stride" --threads 2 | tail -1; }
digest() { printf '%s\n' "$1" | sed -n 's/.* digest \([0-9a-f]*\),.*/\1/p'; }
stride=$1
good=$(run "$2")
bad=$(run "$3")
test -n "$(digest "$good")" || { echo "no digest from $2: $good"; exit 1; }
test -n "$(digest "$bad")" || { echo "no digest from $3: $bad"; exit 1; }
test "$(digest "$good")" != "$(digest "$bad")" || { echo "the digest $(digest "$good") does not show the fault"; exit 1; }
if [ "$4" = within ]; then
    printf '%s\n' "$bad" | grep -q ', 0 violations,' || { echo "the fault was reported as a violation: $bad"; exit 1; }
fi
