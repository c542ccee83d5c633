#!/bin/sh
# run-fuzzer.sh CORPUS FUZZER ARGS...: empties CORPUS, then runs FUZZER with ARGS.
set -e
corpus="$1"
shift
rm -rf "$corpus"
mkdir -p "$corpus"
exec "$@"
