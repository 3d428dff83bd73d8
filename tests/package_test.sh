#!/bin/bash
# The Debian package as a distribution gets it: built with the release
# preset and a packager's contact, once as a reference and then again with
# one thing changed at a time (the table below); every build must give the
# same bytes. lintian must pass it, and it must hold the program, the
# manual pages and the documentation, with the version of project()
# everywhere.
#
# usage: package_test.sh source-dir work-dir version program...
set -uo pipefail
src=$1 work=$2 version=$3
shift 3
programs=("$@")
here=$(cd "$(dirname "$0")" && pwd)
# a packager's own, not the default
contact="A Packager <packager@example.net>"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
# what a release tarball holds: the sources without .git and without any
# build folder
tree=$work/tree
mkdir "$tree"
tar -C "$src" --exclude=./.git --exclude=./build --exclude=./obj-* -cf - . | tar -C "$tree" -xf - ||
    { echo "FAIL: the sources cannot be copied"; exit 1; }
# a PATH on which git is missing
nogit=$work/nogit
mkdir "$nogit"
printf '#!/bin/sh\necho "git: not installed" >&2\nexit 127\n' >"$nogit/git"
chmod +x "$nogit/git"

# build NAME SOURCE FOLDER UMASK PATH TZ UID: the package, in FOLDER, as
# FOLDER/roots_<version>_amd64.deb, built by user UID if one is given;
# the log in FOLDER.log
build() {
    local name=$1 from=$2 dir=$3 mask=$4 path=$5 tz=$6 uid=$7 as=()
    if [ -n "$uid" ]; then
        mkdir -p "$dir" && chown "$uid:$uid" "$dir"
        as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
    fi
    (umask "$mask"
     export PATH=$path TZ=$tz
     "${as[@]}" cmake -S "$from" --preset release -B "$dir" --fresh -DCPACK_PACKAGE_CONTACT="$contact" &&
         "${as[@]}" cmake --build "$dir" && (cd "$dir" && "${as[@]}" cpack -G DEB)) >"$dir.log" 2>&1 ||
        { tail -30 "$dir.log"; echo "FAIL: the package does not build ($name)"; return 1; }
}

# another folder, on another file system where there is one (a tmpfs
# lists a folder's files in another order than ext4)
elsewhere=$(mktemp -d /dev/shm/roots-deb.XXXXXX 2>/dev/null) || elsewhere=$work/another
theirs=
trap 'case $elsewhere in /dev/shm/*) rm -rf "$elsewhere" ;; esac; [ -z "$theirs" ] || rm -rf "$theirs"' EXIT

# The reference, then each case: what differs from it. Each starts at
# least a second after the one before, so that a time taken from the
# clock differs.
cases=(
    "reference|$src|$work/reference|0022|$PATH|UTC0|"
    "another folder|$src|$elsewhere/folder/deeper|0022|$PATH|UTC0|"
    "without git, from a copy of the sources|$tree|$work/nogit-build|0022|$nogit:$PATH|UTC0|"
    "under umask 0002|$tree|$work/umask|0002|$PATH|UTC0|"
    "in Asia/Kolkata|$tree|$work/zone|0022|$PATH|Asia/Kolkata|"
)
# as root, by another user (nobody) too, from a copy of the sources in a
# folder of its own: it may not enter the folder of this build (under
# /root, say)
if [ "$(id -u)" = 0 ] && setpriv --version >/dev/null 2>&1; then
    theirs=$(mktemp -d /tmp/roots-deb-user.XXXXXX) || exit 1
    cp -a "$tree" "$theirs/tree" && chown -R 65534:65534 "$theirs" || exit 1
    cases+=("by uid 65534|$theirs/tree|$theirs/user|0022|$PATH|UTC0|65534")
fi
one=
# the table, shown and kept in work-dir/table.txt
table=$work/table.txt
row() { printf '%-42s %-16s %s\n' "$@" | tee -a "$table"; }
row case sha256 "same as the reference"
for c in "${cases[@]}"; do
    IFS='|' read -r name from dir mask path tz uid <<<"$c"
    mkdir -p "$(dirname "$dir")"
    sleep 1
    build "$name" "$from" "$dir" "$mask" "$path" "$tz" "$uid" || exit 1
    deb=$dir/roots_${version}_amd64.deb
    [ -f "$deb" ] || { ls "$dir"; echo "FAIL: no $deb"; exit 1; }
    sum=$(sha256sum "$deb" | cut -c1-16)
    if [ -z "$one" ]; then
        one=$deb
        same=-
    elif cmp -s "$one" "$deb"; then
        same=yes
    else
        same=NO
        fail "$name: the package differs"
        diff <(dpkg-deb -c "$one") <(dpkg-deb -c "$deb") | head -10
    fi
    row "$name" "$sum" "$same"
done

bash "$here/lint_deb.sh" "$one" || fail "lintian"

[ "$(dpkg-deb -f "$one" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$one" Version)"
[ "$(dpkg-deb -f "$one" Maintainer)" = "$contact" ] || fail "the contact given is not the maintainer"

files=$(dpkg-deb -c "$one" | awk '$1 !~ /^d/ {print $6}' | sort)
expected="./usr/share/doc/roots/NEWS.md.gz
./usr/share/doc/roots/README.md.gz
./usr/share/doc/roots/README.ru.md.gz
./usr/share/doc/roots/changelog.gz
./usr/share/doc/roots/copyright
./usr/share/bash-completion/completions/roots-trace
./usr/share/roots/core.js
./usr/share/roots/index.html
./usr/share/roots/page.css
./usr/share/roots/page.js
./usr/share/roots/wasi.js"
pages=()
for p in "${programs[@]}"; do
    expected+=$'\n'"./usr/bin/$p"
    pages+=("usr/share/man/man1/$p.1.gz" "usr/share/man/ru/man1/$p.1.gz")
done
for page in "${pages[@]}"; do
    expected+=$'\n'"./$page"
done
[ "$files" = "$(sort <<<"$expected")" ] || fail "the package holds:
$files"

root=$work/unpacked
dpkg-deb -x "$one" "$root"
for page in "${pages[@]}"; do
    p=$(basename "$page" .1.gz)
    th=$(zcat "$root/$page" | grep -m1 '^\.TH')
    [[ $th == ".TH ${p^^} 1 "*"\"roots $version\""* ]] || fail "$page: $th"
    zcat "$root/$page" | grep -qxE '\.SH (SEE ALSO|"СМ\. ТАКЖЕ")' || fail "$page: no SEE ALSO"
done
top=$(zcat "$root/usr/share/doc/roots/changelog.gz" | head -1)
[[ $top == "roots ($version) "* ]] || fail "the changelog's last entry is not $version: $top"
zcat "$root/usr/share/doc/roots/NEWS.md.gz" | grep -q "^## $version " || fail "NEWS.md has no section for $version"

# the READMEs as a user of the installed program reads them: how to use
# it, the methods and the tables, but nothing on building it and no link
# into the source tree
for readme in README.md README.ru.md; do
    text=$(zcat "$root/usr/share/doc/roots/$readme.gz")
    for gone in '](' '```sh' .ci/setup cmake build/ docs/ CONTRIBUTING '<!--'; do
        grep -qF -- "$gone" <<<"$text" && fail "$readme in the package has $gone: $(grep -m1 -F -- "$gone" <<<"$text")"
    done
    grep -qE '^\| epsil \| (dichotomy|дихотомия): x \|' <<<"$text" || fail "$readme in the package has lost the convergence table"
    [ "$(grep -c '^## ' <<<"$text")" -ge 4 ] || fail "$readme in the package has lost its sections"
done
grep -qxF '## Using it' <(zcat "$root/usr/share/doc/roots/README.md.gz") || fail "README.md: no Using it"

# the copyright: the project as the upstream contact whoever packs it, and
# the licence's own text
copyright=$root/usr/share/doc/roots/copyright
grep -qxF "Upstream-Contact: the roots developers <roots@example.org>" "$copyright" ||
    fail "Upstream-Contact: $(grep '^Upstream-Contact' "$copyright")"
licence=$(awk 'p; prev == "" && /^License: Expat$/ {p = 1} {prev = $0}' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$licence" = "$(tail -n +5 "$src/LICENSE")" ] || fail "the copyright's licence is not LICENSE's"

said=$(LC_ALL=C.UTF-8 timeout 10 "$root/usr/bin/roots" </dev/null)
[[ $said == "Программа нахождения корней"* ]] || fail "the packaged program does not start: $said"
said=$(LC_ALL=C.UTF-8 timeout 10 "$root/usr/bin/roots-trace" --version)
[ "$said" = "roots-trace $version" ] || fail "the packaged roots-trace says: $said"

[ $failures = 0 ] && echo "package: all checks pass"
[ $failures = 0 ]
