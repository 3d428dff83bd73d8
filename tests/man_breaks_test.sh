#!/bin/bash
# Every manual page as man shows it on a UTF-8 terminal of 60 to 100
# columns: no line ends inside an option's name, inside epsil or inside
# roots-trace, which a reader copies as typed.
#
# usage: man_breaks_test.sh groff preconv page...
set -uo pipefail
groff=$1 preconv=$2
shift 2
failures=0
for page; do
    for width in $(seq 60 2 100); do
        broken=$(LC_ALL=C.UTF-8 "$preconv" -e UTF-8 "$page" | LC_ALL=C.UTF-8 "$groff" -man -Tutf8 -rLL="${width}n" -P-cbou 2>/dev/null |
            LC_ALL=C.UTF-8 grep -nE -- '(^|[[:space:]«(["])(-?-[a-z][a-z=-]*|ep|eps|epsi|EP|EPS|EPSI|roots|roots-tr|roots-tra|roots-trac)(‐|-)$')
        if [ -n "$broken" ]; then
            echo "FAIL: $page at $width columns breaks a name:"
            head -3 <<<"$broken"
            failures=$((failures + 1))
        fi
    done
done
[ $failures = 0 ]
