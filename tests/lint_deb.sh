#!/bin/bash
# lintian on a built package (a .deb, or a .changes with the source and
# binary packages), as strictly as it goes: any error, any
# warning and any hardening tag fails; what it says is shown.
#
# usage: lint_deb.sh roots_*.deb | roots_*.changes
set -uo pipefail
out=$(lintian --pedantic --display-info "$1" 2>&1)
rc=$?
out=$(grep -v '^running with root privileges is not recommended!$' <<<"$out")
[ -z "$out" ] || printf '%s\n' "$out"
bad=$(grep -E '^[EW]: |hardening-' <<<"$out")
if [ -n "$bad" ] || [ "$rc" != 0 ]; then
    echo "lintian: $(grep -cE '^[EW]: |hardening-' <<<"$out") tags that fail the package (exit status $rc)"
    exit 1
fi
echo "lintian: clean"
