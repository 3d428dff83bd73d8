#!/bin/sh
# Makes the locales the tests run the program under in folder DIR, without
# root and without touching the system's: run the tests with LOCPATH=DIR.
# CP866 among them, which no Debian package ships made. localedef comes
# with the C library; the sources it reads, with the locales package.
# Any further arguments go to localedef: --big-endian for the programs of
# a big-endian machine run under an emulator (the files are in the
# machine's byte order).
#
# usage: make_locales.sh DIR [LOCALEDEF-OPTION...]
set -e
dir=$1
shift
mkdir -p "$dir"
# source, character set, and the name as locale -a spells it (glibc finds
# ru_RU.KOI8-R as ru_RU.koi8r; with LOCPATH set, C.UTF-8 too is looked
# for there only)
while read -r source charset name; do
    localedef "$@" -i "$source" -f "$charset" "$dir/$name"
done <<LIST
C UTF-8 C.utf8
ru_RU UTF-8 ru_RU.utf8
ru_RU KOI8-R ru_RU.koi8r
ru_RU CP1251 ru_RU.cp1251
ru_RU IBM866 ru_RU.cp866
en_US ISO-8859-1 en_US.iso88591
en_US UTF-8 en_US.utf8
LIST
