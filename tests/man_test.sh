#!/bin/bash
# The English manual pages as man shows them under the C locale (groff's
# ascii device, after preconv): no warning, and each Russian word the page
# quotes still there, in Latin letters.
#
# usage: man_test.sh groff preconv page...
set -uo pipefail
groff=$1 preconv=$2
shift 2
failures=0
for page; do
    text=$(LC_ALL=C "$preconv" -e UTF-8 "$page" | LC_ALL=C "$groff" -man -Tascii -ww -P-cbu 2>"$page.warnings")
    if [ -s "$page.warnings" ]; then
        echo "FAIL: $page under the C locale:"
        head -5 "$page.warnings"
        failures=$((failures + 1))
    fi
    # what the program says on its way out, in every page that quotes it
    if grep -q 'Погрешность недостижима' "$page" && ! tr -s ' \n' '  ' <<<"$text" | grep -qF 'nedostizhima v odinarnoy tochnosti'; then
        echo "FAIL: $page under the C locale has lost a Russian text:"
        grep -n -m3 -i 'says\|prints' <<<"$text"
        failures=$((failures + 1))
    fi
done
[ $failures = 0 ]
