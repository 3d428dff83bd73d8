#!/bin/bash
# The Debian package as a distribution gets it: built twice from the same
# commit, in two folders, with the release preset and a real contact; the
# two must be the same bytes, lintian must pass it, and it must hold the
# program, the manual pages and the documentation, with the version of
# project() everywhere.
#
# usage: package_test.sh source-dir work-dir version
set -uo pipefail
src=$1 work=$2 version=$3
here=$(dirname "$0")
contact="roots developers <roots@example.org>"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
for n in one two; do
    { cmake -S "$src" --preset release -B "$work/$n" --fresh -DCPACK_PACKAGE_CONTACT="$contact" &&
      cmake --build "$work/$n" &&
      (cd "$work/$n" && cpack -G DEB); } >"$work-$n.log" 2>&1 ||
        { tail -30 "$work-$n.log"; echo "FAIL: the package does not build"; exit 1; }
done
one=$work/one/roots_${version}_amd64.deb
two=$work/two/roots_${version}_amd64.deb
[ -f "$one" ] || { ls "$work/one"; echo "FAIL: no $one"; exit 1; }
sha256sum "$one" "$two"
cmp "$one" "$two" || fail "two builds of one commit differ"

bash "$here/lint_deb.sh" "$one" || fail "lintian"

[ "$(dpkg-deb -f "$one" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$one" Version)"
[ "$(dpkg-deb -f "$one" Maintainer)" = "$contact" ] || fail "the contact given is not the maintainer"

files=$(dpkg-deb -c "$one" | awk '$1 !~ /^d/ {print $6}' | sort)
expected="./usr/bin/roots
./usr/bin/roots-trace
./usr/share/bash-completion/completions/roots-trace
./usr/share/doc/roots/README.md
./usr/share/doc/roots/changelog.gz
./usr/share/doc/roots/copyright
./usr/share/man/man1/roots.1.gz
./usr/share/man/man1/roots-trace.1.gz
./usr/share/man/ru/man1/roots.1.gz
./usr/share/man/ru/man1/roots-trace.1.gz"
[ -f "$src/README.ru.md" ] && expected+=$'\n./usr/share/doc/roots/README.ru.md'
[ "$files" = "$(sort <<<"$expected")" ] || fail "the package holds:
$files"

root=$work/unpacked
dpkg-deb -x "$one" "$root"
for page in usr/share/man/man1/roots.1.gz usr/share/man/ru/man1/roots.1.gz \
            usr/share/man/man1/roots-trace.1.gz usr/share/man/ru/man1/roots-trace.1.gz; do
    th=$(zcat "$root/$page" | grep -m1 '^\.TH')
    [[ $th == *"\"roots $version\""* ]] || fail "$page: $th"
done
top=$(zcat "$root/usr/share/doc/roots/changelog.gz" | head -1)
[[ $top == "roots ($version) "* ]] || fail "the changelog's last entry is not $version: $top"
said=$(LC_ALL=C.UTF-8 timeout 10 "$root/usr/bin/roots" </dev/null)
[[ $said == "Программа нахождения корней"* ]] || fail "the packaged program does not start: $said"
said=$(LC_ALL=C.UTF-8 timeout 10 "$root/usr/bin/roots-trace" --version)
[ "$said" = "roots-trace $version" ] || fail "the packaged roots-trace says: $said"

[ $failures = 0 ] && echo "package: all checks pass"
[ $failures = 0 ]
