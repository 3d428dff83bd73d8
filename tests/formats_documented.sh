#!/bin/bash
# Every format of the program's table is named where a user looks for it:
# in the --format paragraph of roots-trace --help and in the --format
# entry of each manual page.
#
# usage: formats_documented.sh path/to/roots-trace path/to/format_words page.1.in...
# (format_words prints the names of the formats from the program's table)
set -uo pipefail
trace=$1 words=$2
shift 2
formats=$("$words") || { echo "FAIL: $words gives no format names"; exit 1; }

failures=0
# names_all WHERE TEXT: each format is a word of TEXT
names_all() {
    local where=$1 text f
    text=" $(tr -s ' ,;():\n' ' ' <<<"$2") "
    for f in $formats; do
        [[ $text == *" $f "* ]] || { echo "FAIL: $where does not name the format $f"; failures=$((failures + 1)); }
    done
}

help=$(LC_ALL=C.UTF-8 timeout 10 "$trace" --help) || { echo "FAIL: roots-trace --help"; exit 1; }
# from the option to the next one
names_all "--help" "$(awk '/^ +--format=/ { on = 1 } on && /^ +--csv/ { exit } on' <<<"$help")"
for page in "$@"; do
    # the bold words of the entry, "\-" as "-"
    names_all "$(basename "$page")" "$(awk '/^\.BI .*format=/ { on = 1; next } on && /^\.TP/ { exit }
        on && /^\.B / { sub(/^\.B /, ""); gsub(/\\-/, "-"); print }' "$page")"
done

[ $failures = 0 ] && echo "formats: each one named in --help and every manual page"
[ $failures = 0 ]
