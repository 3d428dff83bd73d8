#!/bin/bash
# The ZIP a Windows user downloads: packed from the cross-compiled build,
# its contents listed and checked. One folder with the program (stripped,
# with its icon, its manifest and its version information in English and
# Russian), the page in page/, the licence and the Russian instructions in a form Notepad
# shows (CR LF line ends; the instructions UTF-8 with a BOM). A second
# build, from a copy of the sources without git, in another folder, under
# umask 0002 and later, must give the same ZIP byte for byte.
#
# usage: zip_test.sh windows-build-dir work-dir source-dir version windres objdump program...
set -uo pipefail
build=$1 work=$2 src=$3 version=$4 windres=$5 objdump=$6
shift 6
programs=("$@")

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
[ "$listed" = "$( (printf '%s\n' "$top/LICENSE.txt" "$top/README.ru.txt"
                   printf "$top/%s.exe\n" "${programs[@]}"
                   printf "$top/page/%s\n" index.html page.css page.js wasi.js core.js) | sort)" ] ||
    fail "the ZIP holds other files"

(cd "$work" && cmake -E tar xf "$zip") || fail "the ZIP does not unpack"
dir=$work/$top
for p in "${programs[@]}"; do
    cmp -s "$dir/$p.exe" "$build/$p.exe" || fail "$p.exe is not the one built"
    "$objdump" -h "$dir/$p.exe" | grep -q '\.debug' && fail "$p.exe carries debugging sections"
    "$objdump" -t "$dir/$p.exe" | grep -q '^\[' && fail "$p.exe carries a symbol table"
done
for f in index.html page.css page.js wasi.js core.js; do
    cmp -s "$dir/page/$f" "$build/web/page/$f" || fail "page/$f is not the one built"
done
[ "$(sed 's/\r$//' "$dir/LICENSE.txt")" = "$(cat "$src/LICENSE")" ] || fail "LICENSE.txt is not the licence"

readme=$dir/README.ru.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.ru.txt has no BOM"
iconv -f UTF-8 -t UTF-16LE "$readme" >/dev/null || fail "README.ru.txt is not UTF-8"
for text in "$readme" "$dir/LICENSE.txt"; do
    [ "$(tr -cd '\n' <"$text" | wc -c)" = "$(grep -c $'\r$' "$text")" ] || fail "$(basename "$text") has bare LF line ends"
done

# each entry dated the changelog's date as UTC, with no extra field (the
# owner's uid and gid would be one)
signed=$(grep -m1 '^ -- .*>  ' "$src/packaging/changelog" | sed 's/^ -- .*>  //')
dated=$(TZ=UTC0 date -d "$signed" +%Y%m%d.%H%M%S)
times=$(zipinfo -T "$zip" | awk '/^-/ {print $7}' | sort -u)
[ "$times" = "$dated" ] || fail "the entries are dated $times, not $dated (the changelog's date, UTC)"
details=$(zipinfo -v "$zip")
extras=$(grep 'length of extra field:' <<<"$details" | awk '{print $(NF - 1)}' | sort -u)
[ "$extras" = 0 ] || fail "the entries carry extra fields: $(grep -m3 'subfield with ID' <<<"$details")"

# each program with its own version information, icon and manifest
for p in "${programs[@]}"; do
    info=$("$windres" -i "$dir/$p.exe" -O rc 2>&1)
    for value in "\"ProductName\", \"roots\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\"" \
                 "\"OriginalFilename\", \"$p.exe\""; do
        grep -qF "VALUE $value" <<<"$info" || fail "$p.exe: no $value in the version information"
    done
    grep -qE 'VALUE "FileDescription", "[^"]+' <<<"$info" || fail "$p.exe: no description in the version information"
    grep -qE "FILEVERSION ${version//./, }, " <<<"$info" || fail "$p.exe: binary FILEVERSION is not $version"
    # the Russian block beside the English one, its description in Cyrillic
    # (\x04.. in what windres shows), and both in the translation list
    grep -qF 'BLOCK "041904b0"' <<<"$info" || fail "$p.exe: no Russian version information"
    grep -qE 'VALUE "FileDescription", L"\\x04[0-9a-f]{2}' <<<"$info" || fail "$p.exe: the Russian description is not in Cyrillic"
    grep -qE 'VALUE "Translation", 0x409, 1200, 0x419, 1200' <<<"$info" || fail "$p.exe: the translations listed: $(grep Translation <<<"$info")"
    grep -q 'RT_GROUP_ICON' <<<"$info" || fail "$p.exe: no icon"
    # the manifest: Windows 10 and 11 among the systems supported, run as the
    # user; nothing that changes the console's code page
    manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$info")
    grep -qF '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' <<<"$manifest" || fail "$p.exe: no manifest naming Windows 10"
    grep -qF 'level=""asInvoker""' <<<"$manifest" || fail "$p.exe: the manifest asks for other rights"
    grep -qi 'activeCodePage' <<<"$manifest" && fail "$p.exe: the manifest sets a code page"
done

# the same bytes from another build, on another file system where there
# is one (a tmpfs lists a folder's files in another order than ext4)
again=$(mktemp -d /dev/shm/roots-zip.XXXXXX 2>/dev/null) || { again=$work/again; mkdir -p "$again"; }
trap 'case $again in /dev/shm/*) rm -rf "$again" ;; esac' EXIT
tar -C "$src" --exclude=./.git --exclude=./build --exclude=./obj-* -cf - . | tar -C "$again" -xf - &&
    mkdir "$again/nogit" && printf '#!/bin/sh\nexit 127\n' >"$again/nogit/git" && chmod +x "$again/nogit/git" ||
    fail "the sources cannot be copied"
# as root, by another user (nobody) as well
as=() who=
if [ "$(id -u)" = 0 ] && setpriv --version >/dev/null 2>&1; then
    chown -R 65534:65534 "$again"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    who=", by uid 65534"
fi
sleep 1
(umask 0002
 export PATH=$again/nogit:$PATH TZ=Asia/Kolkata HOME=$again
 "${as[@]}" cmake -S "$again" -B "$again/build/another folder" -G Ninja --toolchain "$again/cmake/mingw.cmake" \
     -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
     "${as[@]}" cmake --build "$again/build/another folder" &&
     "${as[@]}" cpack -G ZIP --config "$again/build/another folder/CPackConfig.cmake" -B "$again/zip") \
    >"$again/build.log" 2>&1 || { tail -30 "$again/build.log"; fail "the second build"; }
zipinfo -1 "$again/zip/roots-$version-win64.zip" 2>/dev/null | head -3
again_zip=$again/zip/roots-$version-win64.zip
if cmp "$zip" "$again_zip"; then same=yes; else same=NO; fail "two builds give different ZIPs"; fi
# kept in work-dir/table.txt
{ printf '%-72s %-16s %s\n' "ZIP" sha256 "same"
  printf '%-72s %-16s %s\n' "beside the tests' build" "$(sha256sum "$zip" | cut -c1-16)" -
  printf '%-72s %-16s %s\n' "a copy without git, elsewhere, later, umask 0002, in Asia/Kolkata$who" \
      "$(sha256sum "$again_zip" 2>/dev/null | cut -c1-16)" "$same"; } | tee "$work/table.txt"

[ $failures = 0 ] && echo "zip: all checks pass"
[ $failures = 0 ]
