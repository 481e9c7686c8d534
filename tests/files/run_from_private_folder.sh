#!/bin/sh
# Runs a test program from a copy in a fresh folder that only its owner may enter, as a build in
# a checkout under /root is: what the program's children need must not live beside it.
#   run_from_private_folder.sh <test program>
set -eu
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
chmod 700 "$private"
cp "$1" "$private/"
"$private/$(basename "$1")"
