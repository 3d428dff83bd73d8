#!/bin/bash
# roots-trace's bash completion, as bash calls it: the words of the line
# so far, and what it offers for the last one.
#
# usage: completion_test.sh path/to/completion.bash path/to/method_words path/to/format_words
# (method_words and format_words print the names of the methods and of the
# formats from the program's tables)
set -uo pipefail
source "$1"
methods=$("$2") || { echo "FAIL: $2 gives no method names"; exit 1; }
formats=$("$3") || { echo "FAIL: $3 gives no format names"; exit 1; }
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch picture.svg plain.txt

failures=0
# offers WANT WORD...: the completion of the last word is WANT
offers() {
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _roots_trace 2>/dev/null
    # in the order given (compgen -f gives the folder's)
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
    want=$(printf '%s\n' $want | LC_ALL=C sort | xargs)
    [ "$got" = "$want" ] || { echo "FAIL [$*]: offers '$got', not '$want'"; failures=$((failures + 1)); }
}

offers "$methods" roots-trace ""
offers "newton" roots-trace ne
offers "ньютон" roots-trace нь
offers "--compare --csv" roots-trace --c
offers "--table" roots-trace --t
offers "--errors" roots-trace --e
offers "--svg=" roots-trace --s
offers "--plot=" roots-trace --p
offers "--format=" roots-trace --f
offers "--help" roots-trace --h
# a method only in its place, and never with --compare
offers "" roots-trace 1 ""
offers "" roots-trace --compare ""
offers "" roots-trace --table ""
offers "" roots-trace -- --compare 0 ""
offers "dichotomy" roots-trace --csv di
# a dash begins an option
offers "--errors --compare --table --format= --csv --svg= --plot= --x0= --help --version" roots-trace 1 -
# a file after --svg, whether the name follows "=" or a space
offers "picture.svg" roots-trace --svg pi
offers "picture.svg" roots-trace --svg = pi
offers "plain.txt picture.svg" roots-trace --svg =
offers "$methods" roots-trace --svg = picture.svg ""
# a file after --plot too, and a format after --format
offers "picture.svg" roots-trace --plot = pi
offers "csv csv-ru" roots-trace --format = cs
offers "$formats" roots-trace --format ""
offers "$methods" roots-trace --format = latex ""
# a start after --x0 is a number of one's own, and no operand: the method
# still comes after it, a negative one too
offers "--x0=" roots-trace --x
offers "" roots-trace --x0 ""
offers "" roots-trace --x0 = ""
offers "$methods" roots-trace --x0 = 1.5 ""
offers "$methods" roots-trace --x0 -0,5 ""

[ $failures = 0 ] && echo "completion: all cases pass"
[ $failures = 0 ]
