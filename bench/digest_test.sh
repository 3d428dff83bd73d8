#!/bin/sh
# The verifier built with Newton's derivative from double exponentials
# (double_dfunc.cpp), whose results all stay within their bounds, must
# give another digest of the results than the verifier itself, on the same
# sample: a change of results changes the record.
digest() { "$1" --stride 4099 --threads 2 | sed -n 's/.* digest \([0-9a-f]*\),.*/\1/p'; }
good=$(digest "$1")
bad=$(digest "$2")
test -n "$good" || { echo "no digest from $1"; exit 1; }
test -n "$bad" || { echo "no digest from $2"; exit 1; }
test "$good" != "$bad" || { echo "the digest $good does not show the fault"; exit 1; }
