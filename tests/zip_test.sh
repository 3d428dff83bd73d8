#!/bin/bash
# The ZIP a Windows user downloads: packed from the cross-compiled build,
# its contents listed and checked. One folder with the program (stripped,
# with its version information), the licence and the Russian instructions
# in a form Notepad shows (UTF-8 with a BOM, CR LF line ends).
#
# usage: zip_test.sh windows-build-dir work-dir source-dir version windres objdump
set -uo pipefail
build=$1 work=$2 src=$3 version=$4 windres=$5 objdump=$6

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 ||
    { cat "$work.log"; echo "FAIL: cpack"; exit 1; }
zip=$work/roots-$version-win64.zip
[ -f "$zip" ] || { ls "$work"; echo "FAIL: no $zip"; exit 1; }

top=roots-$version-win64
listed=$(cmake -E tar tf "$zip" | sort)
echo "$listed"
[ "$listed" = "$(printf '%s\n' "$top/LICENSE.txt" "$top/README.ru.txt" "$top/roots-trace.exe" "$top/roots.exe" | sort)" ] ||
    fail "the ZIP holds other files"

(cd "$work" && cmake -E tar xf "$zip") || fail "the ZIP does not unpack"
dir=$work/$top
cmp -s "$dir/roots.exe" "$build/roots.exe" || fail "roots.exe is not the one built"
cmp -s "$dir/roots-trace.exe" "$build/roots-trace.exe" || fail "roots-trace.exe is not the one built"
cmp -s "$dir/LICENSE.txt" "$src/LICENSE" || fail "LICENSE.txt is not the licence"

readme=$dir/README.ru.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.ru.txt has no BOM"
[ "$(tr -cd '\n' <"$readme" | wc -c)" = "$(grep -c $'\r$' "$readme")" ] || fail "README.ru.txt has bare LF line ends"
iconv -f UTF-8 -t UTF-16LE "$readme" >/dev/null || fail "README.ru.txt is not UTF-8"

"$objdump" -h "$dir/roots.exe" | grep -q '\.debug' && fail "roots.exe carries debugging sections"
"$objdump" -t "$dir/roots.exe" | grep -q '^\[' && fail "roots.exe carries a symbol table"

info=$("$windres" -i "$dir/roots.exe" -O rc 2>&1)
for value in "\"ProductName\", \"roots\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\""; do
    grep -qF "VALUE $value" <<<"$info" || fail "no $value in the version information"
done
grep -qE 'VALUE "FileDescription", "[^"]+' <<<"$info" || fail "no description in the version information"
grep -qE "FILEVERSION ${version//./, }, " <<<"$info" || fail "binary FILEVERSION is not $version"

[ $failures = 0 ] && echo "zip: all checks pass"
[ $failures = 0 ]
