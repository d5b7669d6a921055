#!/usr/bin/env bash
# Walks the road from source to a debugging session as far as the tool chain goes today.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

step() { printf '\n$ %s\n' "$*"; "$@"; }

printf '\t.data\nmessage:\t.ascii "hello"\n\t.word 1, 2, 3\n' > hello.s
step "$bin/as" -o hello.o hello.s
step "$bin/kodrim" -h hello.o
step "$bin/pek" rcs libhello.a hello.o
step "$bin/vyn" -s libhello.a
step "$bin/zox" --batch -ex 'show version'
