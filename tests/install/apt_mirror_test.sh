#!/usr/bin/env bash
# The clean root's mirror as package_test.sh reads it from apt's sources:
# apt_mirror_test.sh PACKAGE_TEST
set -euo pipefail
package_test=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# expect NAME CODENAME "URI KEYRING": the sources are what the case wrote.
expect() {
    local got
    got=$(QUOR_APT_ETC=$dir "$package_test" mirror "$2" || true)
    if [ "$got" != "$3" ]; then
        echo "$1: got '$got', expected '$3'" >&2
        failed=1
    fi
    rm -rf "${dir:?}"/*
}

mkdir -p "$dir/sources.list.d"
cat >"$dir/sources.list.d/debian.sources" <<'SOURCES'
Types: deb-src
URIs: http://src.example/debian
Suites: bookworm
Components: main

# Off, so not taken.
Types: deb
URIs: http://off.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://one.example/debian http://two.example/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
expect "deb822, after a source, a disabled and another suite's stanza" bookworm \
    "http://one.example/debian /usr/share/keyrings/debian-archive-keyring.gpg"

mkdir -p "$dir/sources.list.d"
cat >"$dir/sources.list" <<'LIST'
# deb http://commented.example/debian bookworm main
deb http://contrib.example/debian bookworm contrib
deb-src http://src.example/debian bookworm main
deb [arch=amd64 signed-by=/etc/apt/keyrings/k.gpg] http://opts.example/debian bookworm main non-free
LIST
expect "one-line, with options" bookworm "http://opts.example/debian /etc/apt/keyrings/k.gpg"

mkdir -p "$dir/sources.list.d"
printf 'deb http://plain.example/debian trixie main\n' >"$dir/sources.list.d/other.list"
printf 'deb cdrom:[Debian]/ bookworm main\n' >"$dir/sources.list"
expect "no source of this release that debootstrap can use" bookworm ""

[ $failed -eq 0 ] && echo "the mirror is read from each form of apt's sources"
exit $failed
