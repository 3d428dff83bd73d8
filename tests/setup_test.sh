#!/bin/bash
# The set-up script's choices, with stand-ins for apt-get, sudo, dpkg,
# dpkg-query, id, locale and locale-gen: the stand-ins only note how they
# were called, PATH holds nothing else but a few text tools, and
# /etc/locale.gen is a file in a scratch folder; so is the page's test
# folder, with npm a stand-in too. Nothing is installed.
#
# usage: setup_test.sh path/to/.ci/setup
set -uo pipefail

setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
for tool in grep sed tee tr cat dirname; do
    ln -s "$(command -v $tool)" "$bin/$tool"
done

stand_in() {
    printf '#!/bin/bash\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
stand_in apt-get 'echo "apt-get $*" >>"$STATE/log"'
stand_in locale-gen 'echo "locale-gen $*" >>"$STATE/log"'
stand_in npm 'echo "npm $* in $PWD" >>"$STATE/log"'
lockfile=$(dirname "$setup")/../tests/web/package-lock.json
pinned=$(sed -n '/"node_modules\/playwright-core"/,/}/s/^ *"version": "\(.*\)",$/\1/p' "$lockfile")
stand_in id '[ "$1" = -u ] && echo "$FAKE_UID"'
stand_in locale '[ "$1" = -a ] && cat "$STATE/locales"'
# dpkg's foreign architectures are those in $STATE/foreign; the host's C
# library is always there, at one version, and libc6 without an
# architecture names each one's, as dpkg-query does
stand_in dpkg '[ "$1" = --print-architecture ] && { echo amd64; exit; }
[ "$1" = --print-foreign-architectures ] && exec cat "$STATE/foreign"
echo "dpkg $*" >>"$STATE/log"'
libc=2.36-9+deb12u14
stand_in dpkg-query 'if [ "$2" = "-f=\${Version}" ]; then
    case $3 in
        libc6:amd64) echo -n '$libc' ;;
        libc6) echo -n '$libc'; grep "^libc6:" "$STATE/installed" | while read -r _; do echo -n '$libc'; done ;;
    esac
    exit
fi
for p; do :; done
grep -qxF "$p" "$STATE/installed" || { echo "dpkg-query: no packages found matching $p" >&2; exit 1; }
echo "install ok installed"'
sudo_body='echo "sudo:" >>"$STATE/log"; exec "$@"'

light="cmake ninja-build make g++ libncurses-dev"
cross="g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user-static"
foreign="armhf
i386
s390x"
entries="ru_RU.UTF-8 UTF-8
ru_RU.KOI8-R KOI8-R
ru_RU.CP1251 CP1251
ru_RU.CP866 IBM866
en_US.ISO-8859-1 ISO-8859-1
en_US.UTF-8 UTF-8"
generated="C
C.utf8
POSIX
en_US.iso88591
en_US.utf8
ru_RU.cp1251
ru_RU.cp866
ru_RU.koi8r
ru_RU.utf8"
# /etc/locale.gen as Debian ships it: every entry commented out
shipped="# This file lists locales that you wish to have built.

# en_US ISO-8859-1
# en_US.UTF-8 UTF-8
# ru_RU ISO-8859-5
# ru_RU.UTF-8 UTF-8
de_DE.UTF-8 UTF-8"

failures=0
fail() {
    echo "FAIL [$case]: $*"
    failures=$((failures + 1))
}

# run CASE UID SUDO(yes|no) INSTALLED LOCALES LOCALE.GEN ARGS...
# INSTALLED: packages dpkg knows as installed, one a line; LOCALES: what
# `locale -a` lists; $FOREIGN, dpkg's foreign architectures, one a line;
# DRIVER, when set, the version of playwright-core in the page's
# node_modules. Leaves rc, log, err and gen (locale.gen afterwards).
run() {
    case=$1
    export FAKE_UID=$2
    if [ "$3" = yes ]; then stand_in sudo "$sudo_body"; else rm -f "$bin/sudo"; fi
    export STATE=$work/state
    rm -rf "$STATE"
    mkdir "$STATE"
    printf '%s\n' "$4" >"$STATE/installed"
    printf '%s\n' "$5" >"$STATE/locales"
    printf '%s\n' "$6" >"$STATE/locale.gen"
    printf '%s\n' "${FOREIGN-}" >"$STATE/foreign"
    mkdir -p "$STATE/web/node_modules/playwright-core"
    cp "$lockfile" "$STATE/web/"
    if [ -n "${DRIVER:-}" ]; then
        printf '{\n  "name": "playwright-core",\n  "version": "%s",\n}\n' "$DRIVER" \
            >"$STATE/web/node_modules/playwright-core/package.json"
    fi
    : >"$STATE/log"
    shift 6
    timeout 30 env PATH="$bin" ROOTS_LOCALE_GEN="$STATE/locale.gen" ROOTS_WEB_TESTS="$STATE/web" \
        /bin/bash "$setup" "$@" \
        >"$STATE/out" 2>"$STATE/err"
    rc=$?
    log=$(cat "$STATE/log")
    err=$(cat "$STATE/err")
    gen=$(cat "$STATE/locale.gen")
}

installed_line() {
    grep '^apt-get install ' <<<"$log" | sed 's/^apt-get install -y -q --no-install-recommends //'
}

# 1. The light start installs the five packages building needs, and no locale.
run light-as-root 0 no "" "C" "$shipped"
[ $rc = 0 ] || fail "exit status $rc: $err"
[ "$log" = "apt-get update -q
apt-get install -y -q --no-install-recommends $light" ] || fail "apt-get calls: $log"
[ "$gen" = "$shipped" ] || fail "locale.gen changed"

# 2. --tests adds the test tools and the locales, the Debian way.
run tests-as-root 0 no "" "C" "$shipped" --tests
[ $rc = 0 ] || fail "exit status $rc: $err"
pkgs=" $(installed_line) "
[[ $pkgs == " $light "* ]] || fail "not the light set first: $pkgs"
for p in clang libclang-rt-14-dev libgtest-dev libbenchmark-dev locales g++-mingw-w64-x86-64 \
         wine64 strace dpkg-dev file lintian mandoc build-essential debhelper autopkgtest librsvg2-bin; do
    [[ $pkgs == *" $p "* ]] || fail "$p not installed"
done
for p in texlive-latex-base texlive-lang-cyrillic python3-markdown poppler-utils libreoffice-calc-nogui \
         wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32 lld-14 llvm-14 chromium nodejs; do
    [[ $pkgs == *" $p "* ]] || fail "$p not installed"
done
# the cross builds: the compilers and qemu, each architecture added to
# dpkg's before the package lists are read, and from each its libraries,
# the C library at the host's version
for p in $cross; do
    [[ $pkgs == *" $p "* ]] || fail "$p not installed"
done
for a in $foreign; do
    for p in libgtest-dev:$a libtinfo6:$a libstdc++6:$a libc6:$a=$libc; do
        [[ $pkgs == *" $p "* ]] || fail "$p not installed"
    done
done
[ "$(grep -B3 '^apt-get update' <<<"$log")" = "dpkg --add-architecture armhf
dpkg --add-architecture i386
dpkg --add-architecture s390x
apt-get update -q" ] || fail "the architectures not added first: $log"
[ "$(grep -c '^locale-gen' <<<"$log")" = 1 ] || fail "locale-gen not run once: $log"
[ "$(tail -2 <<<"$log" | head -1)" = "locale-gen --keep-existing" ] || fail "locale-gen not last of the system's: $log"
[ "$(tail -1 <<<"$log")" = "npm ci --no-audit --no-fund in $STATE/web" ] || fail "the page's driver not last: $log"
[ "$(grep -v '^#' <<<"$gen" | grep . | sort)" = "$(printf '%s\n' "$entries" "de_DE.UTF-8 UTF-8" | sort)" ] ||
    fail "locale.gen entries:
$gen"
[ "$(sed -n 4p <<<"$gen")" = "en_US.UTF-8 UTF-8" ] || fail "a commented entry not taken in place"
grep -qxF "# ru_RU ISO-8859-5" <<<"$gen" || fail "another entry touched"

# 2a. Each way of installing gets what it needs and no more: the light set,
# then its own packages, and no locale.
wasm="clang-14 lld-14 llvm-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32"
for c in "--deb|dpkg-dev file $wasm" "--zip|g++-mingw-w64-x86-64 zip $wasm" "--zip --deb|dpkg-dev file g++-mingw-w64-x86-64 zip $wasm"; do
    IFS='|' read -r args own <<<"$c"
    # (word splitting of $args is meant: one or two options)
    # shellcheck disable=SC2086
    run "light-and $args" 0 no "" "C" "$shipped" $args
    [ $rc = 0 ] || fail "exit status $rc: $err"
    [ "$(installed_line)" = "$light $own" ] || fail "installed: $(installed_line)"
    grep -q '^locale-gen' <<<"$log" && fail "locale-gen run"
    [ "$gen" = "$shipped" ] || fail "locale.gen changed"
done

# 3. Run again on what it left: nothing to do.
done_gen=$(printf '%s\n' "$shipped" "$entries")
# (what dpkg then lists: the packages without the versions asked for)
all=$(tr ' ' '\n' <<<"$pkgs" | sed 's/=.*//')
export FOREIGN=$foreign
DRIVER=$pinned run all-there 0 no "$all" "$generated" "$done_gen" --tests
[ $rc = 0 ] || fail "exit status $rc: $err"
[ -z "$log" ] || fail "ran: $log"
[ "$gen" = "$done_gen" ] || fail "locale.gen changed"

# 3a. Only the page's driver missing, or another version of it: npm ci,
# by a user without sudo, and nothing else.
for driver in "" 0.0.1; do
    DRIVER=$driver run "driver-${driver:-missing}" 1000 no "$all" "$generated" "$done_gen" --tests
    [ $rc = 0 ] || fail "exit status $rc: $err"
    [ "$log" = "npm ci --no-audit --no-fund in $STATE/web" ] || fail "ran: $log"
done

# 4. Generated by hand but not in locale.gen: listed, nothing regenerated.
DRIVER=$pinned run listed-only 0 no "$all" "$generated" "$shipped" --tests
[ -z "$log" ] || fail "ran: $log"
[ "$(grep -v '^#' <<<"$gen" | grep -c .)" = 7 ] || fail "entries not added:
$gen"

# 5. A user with sudo: every change goes through it.
FOREIGN=
run user-with-sudo 1000 yes "" "C" "$shipped" --tests
[ $rc = 0 ] || fail "exit status $rc: $err"
[ -n "$(installed_line)" ] || fail "nothing installed: $log"
[ "$(grep -c '^sudo:$' <<<"$log")" -ge 7 ] || fail "not through sudo: $log"
[ "$(grep -A1 '^sudo:$' <<<"$log" | grep -c '^apt-get\|^locale-gen\|^dpkg')" = 6 ] || fail "calls without sudo: $log"

# 6. Without root and without sudo: one line saying what to run as root,
# a non-zero status, nothing run.
run user-no-sudo 1000 no "cmake" "C" "$shipped"
[ $rc != 0 ] || fail "exit status 0"
[ -z "$log" ] || fail "ran: $log"
[ "$(wc -l <<<"$err")" = 1 ] || fail "not one line: $err"
[[ $err == *"as root, run: apt-get update && apt-get install --no-install-recommends ninja-build make g++ libncurses-dev" ]] ||
    fail "message: $err"
# the architectures there, one foreign C library missing: at the host's version
FOREIGN=$foreign
DRIVER=$pinned run user-no-sudo-libc 1000 no "$(grep -vxF libc6:s390x <<<"$all")" "$generated" "$done_gen" --tests
[ $rc != 0 ] && [ -z "$log" ] || fail "exit status $rc, ran: $log"
[[ $err == *"as root, run: apt-get update && apt-get install --no-install-recommends libc6:s390x=$libc" ]] ||
    fail "message: $err"
# an architecture dpkg lacks: the set-up itself, as root
FOREIGN=$(grep -vxF i386 <<<"$foreign")
DRIVER=$pinned run user-no-sudo-architecture 1000 no "$all" "$generated" "$done_gen" --tests
[ $rc != 0 ] && [ -z "$log" ] || fail "exit status $rc, ran: $log"
[[ $err == *"as root, run: bash "*"/setup --tests" ]] || fail "message: $err"
FOREIGN=
DRIVER=$pinned run user-no-sudo-locales 1000 no "$all" "C" "$shipped" --tests
[ $rc != 0 ] || fail "exit status 0"
[ -z "$log" ] && [ "$gen" = "$shipped" ] || fail "changed something"
[ "$(wc -l <<<"$err")" = 1 ] && [[ $err == *"as root, run: bash "*"/setup --tests" ]] || fail "message: $err"

# 7. Without root, with everything there: the light start needs no root.
run user-all-there 1000 no "$(tr " " "\n" <<<"$light")" "C" "$shipped"
[ $rc = 0 ] || fail "exit status $rc: $err"

# 8. A wrong argument, alone or after a right one, changes nothing.
for args in --test "--deb --windows"; do
    # shellcheck disable=SC2086
    run "wrong-argument $args" 0 yes "" "C" "$shipped" $args
    [ $rc = 2 ] && [ -z "$log" ] || fail "exit status $rc, ran: $log"
    [[ $err == "usage: bash .ci/setup [--deb] [--zip] [--tests]" ]] || fail "message: $err"
done

[ $failures = 0 ] && echo "set-up: all cases pass"
[ $failures = 0 ]
