#!/usr/bin/env bash
# Tests of the Debian package that CPack makes from a build tree.
#
#   package_test.sh contents BUILD_DIR PACKAGE_DIR APP_ID
#       makes the package into PACKAGE_DIR and checks what it holds;
#   package_test.sh clean-root PACKAGE_DIR SAMPLE_MAKER
#       installs it into a clean Debian root and runs the programs from it;
#   package_test.sh mirror CODENAME
#       prints the mirror and keyring the clean root is made from.
#
# The clean root is a debootstrap --variant=minbase of this machine's
# release with the package's dependencies, from the mirror apt is set up
# with. It is made once per dependency list and kept in
# $QUOR_CLEAN_ROOT_CACHE (by default ~/.cache/quor/clean-roots); every run
# installs into a throw-away overlay of it (a copy where overlays cannot be
# mounted), so the cached root stays clean. Without root, debootstrap or a
# reachable mirror the test is skipped (exit status 77).
set -euo pipefail

skip() {
    echo "skipped: $*" >&2
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

the_package() {
    local debs=("$1"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $1, found: ${debs[*]}"
    echo "${debs[0]}"
}

contents() {
    local build=$1 out=$2 id=$3
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
        cat "$out/cpack.log"
        fail "cpack could not make the package"
    }
    rm -rf "$out/_CPack_Packages"
    local deb
    deb=$(the_package "$out")
    echo "package: $deb"

    local listing
    listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
    local expected=(
        /usr/bin/Quor /usr/bin/quor-chords /usr/bin/quor-start
        "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
        /usr/share/mime/packages/quor.xml /usr/share/quor/tips.txt
        /usr/share/man/man1/Quor.1.gz /usr/share/man/man1/quor-chords.1.gz /usr/share/man/man1/quor-start.1.gz
        /usr/share/icons/hicolor/scalable/apps/quor.svg
        /usr/share/icons/hicolor/scalable/mimetypes/application-x-quor-sequence.svg
    )
    for size in 16 22 24 32 48 64 128 256 512; do
        expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quor.png"
                   "/usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-quor-sequence.png")
    done
    local missing=0
    for path in "${expected[@]}"; do
        if ! grep -qxF "$path" <<<"$listing"; then
            echo "missing from the package: $path" >&2
            missing=1
        fi
    done
    [ $missing -eq 0 ] || fail "the package lacks files"
    # Nothing of the build machine or of the tests goes in.
    if grep -E '_test$|/bench_|\.a$|/include/' <<<"$listing"; then
        fail "the package holds build or test files"
    fi

    local depends recommends
    depends=$(dpkg-deb -f "$deb" Depends)
    recommends=$(dpkg-deb -f "$deb" Recommends)
    echo "Depends: $depends"
    for lib in libc6 libqt6widgets6 libfluidsynth3 librtmidi6 qt6-qpa-plugins; do
        grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib"
    done
    [ "$recommends" = "fluid-soundfont-gm | timgm6mb-soundfont" ] || fail "Recommends is '$recommends'"

    local tree="$out/tree"
    dpkg-deb -x "$deb" "$tree"
    # The metainfo, its launchable desktop entry and the icons as a software
    # centre's collector reads them from the installed tree.
    appstreamcli validate-tree --no-net "$tree" || fail "appstreamcli validate-tree"
    desktop-file-validate "$tree/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
    grep -qx 'Exec=/usr/bin/quor-start %f' "$tree/usr/share/applications/$id.desktop" ||
        fail "the desktop entry does not start /usr/bin/quor-start"
    grep -q 'exec "/usr/bin/Quor"' "$tree/usr/bin/quor-start" || fail "the launcher does not start /usr/bin/Quor"
    # The *.cms association as the desktop's caches make it from the package.
    update-desktop-database "$tree/usr/share/applications" || fail "update-desktop-database"
    grep -qx "application/x-quor-sequence=$id.desktop;" "$tree/usr/share/applications/mimeinfo.cache" ||
        fail "the desktop entry does not open application/x-quor-sequence"
    update-mime-database "$tree/usr/share/mime" || fail "update-mime-database"
    grep -qx '50:application/x-quor-sequence:\*\.cms' "$tree/usr/share/mime/globs2" ||
        fail "*.cms is not application/x-quor-sequence"
    for page in Quor quor-chords; do
        local text
        text=$(gzip -dc "$tree/usr/share/man/man1/$page.1.gz") || fail "$page.1.gz is no gzip file"
        grep -q '^\.SH SYNOPSIS' <<<"$text" || fail "$page.1 has no synopsis"
    done
    grep -q '^Quor \\-\\-export\\-midi IN.cms OUT.mid$' < <(gzip -dc "$tree/usr/share/man/man1/Quor.1.gz") ||
        fail "Quor.1 does not show --export-midi"
    rm -rf "$tree"
    echo "the package holds what it should"
}

# Unmounts whatever is mounted at or under a folder, deepest first.
unmount_under() {
    local dir mounts m
    dir=$(realpath -m "$1")
    mapfile -t mounts < <(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/mounts | sort -r)
    for m in "${mounts[@]}"; do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
}

# The first deb line of apt's sources for this release with the main
# component: "URI KEYRING" (KEYRING may be empty). One-line and deb822
# formats both; QUOR_APT_ETC stands for /etc/apt in the test of this.
apt_mirror() {
    local codename=$1 etc=${QUOR_APT_ETC:-/etc/apt}
    local files=()
    [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
    for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    [ ${#files[@]} -gt 0 ] || return 1
    awk -v codename="$codename" '
        function usable(uri) { return uri ~ /^(https?|ftp|file):/ }
        function flush() {
            if (types ~ /(^| )deb( |$)/ && enabled != "no" && (" " suites " ") ~ (" " codename " ") &&
                (" " comps " ") ~ / main / && usable(uri) && !found) {
                print uri, keyring; found = 1
            }
            types = uri = suites = comps = keyring = enabled = ""
        }
        FNR == 1 { flush() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[ \t]*$/) { flush(); next }
            if ($0 ~ /^#/) next
            key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
            if (key == "types") types = $0
            else if (key == "uris") { split($0, u, " "); uri = u[1] }
            else if (key == "suites") suites = $0
            else if (key == "components") comps = $0
            else if (key == "signed-by" && $0 ~ /^\//) keyring = $0
            else if (key == "enabled") enabled = tolower($0)
            next
        }
        /^[ \t]*deb[ \t]/ {
            line = $0; sub(/#.*/, "", line); n = split(line, w, /[ \t]+/)
            i = 2; opts = ""
            if (w[i] ~ /^\[/) { while (i <= n && w[i] !~ /\]$/) { opts = opts " " w[i]; i++ } opts = opts " " w[i]; i++ }
            if (match(opts, /signed-by=\/[^ \]]*/)) keyring = substr(opts, RSTART + 10, RLENGTH - 10)
            types = "deb"; uri = w[i]; suites = w[i + 1]; comps = ""
            for (j = i + 2; j <= n; j++) comps = comps " " w[j]
            flush()
        }
        END { flush() }
    ' "${files[@]}" | head -n 1 | grep .
}

cache_root() {
    local codename=$1 arch=$2 deps=$3
    local cache=${QUOR_CLEAN_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quor/clean-roots}
    local key
    key=$(printf '%s %s %s' "$codename" "$arch" "$deps" | sha256sum | cut -c1-16)
    local root="$cache/$codename-$arch-$key"
    mkdir -p "$cache"
    exec 8>"$cache/.lock"
    # One maker at a time; a root only appears whole, under its final name.
    flock 8
    if [ ! -f "$root/.made" ]; then
        local mirror keyring
        read -r mirror keyring < <(apt_mirror "$codename") ||
            { flock -u 8; skip "apt has no 'deb' source for $codename main to bootstrap from"; }
        local args=(--variant=minbase "--arch=$arch" "--include=$deps")
        [ -n "$keyring" ] && [ -f "$keyring" ] && args+=("--keyring=$keyring")
        local tmp="$root.making"
        # What a stopped debootstrap left, its /proc mount too.
        unmount_under "$tmp"
        rm -rf "$tmp"
        echo "making the clean root once (debootstrap $codename with $deps)" >&2
        if ! debootstrap "${args[@]}" "$codename" "$tmp" "$mirror" >"$cache/debootstrap.log" 2>&1; then
            unmount_under "$tmp"
            rm -rf "$tmp"
            flock -u 8
            if grep -qE 'Failed getting release file|Failure trying to run|Could not resolve|unable to resolve' \
                "$cache/debootstrap.log" && ! grep -q "Couldn't find these debs" "$cache/debootstrap.log"; then
                tail -n 5 "$cache/debootstrap.log"
                skip "debootstrap could not reach the mirror or run here"
            fi
            tail -n 20 "$cache/debootstrap.log" >&2
            fail "debootstrap could not make the clean root"
        fi
        rm -rf "$tmp/var/cache/apt/archives/"*.deb
        touch "$tmp/.made"
        mv "$tmp" "$root"
    fi
    touch "$root/.made"
    # Roots that no run has used for a week go, and what a stopped maker left.
    local old
    for old in "$cache"/*; do
        [ -d "$old" ] && [ "$old" != "$root" ] || continue
        if [ -n "$(find "$old/.made" -mtime +7 2>/dev/null)" ] ||
            { [[ $old == *.making ]] && [ -n "$(find "$old" -maxdepth 0 -mmin +600)" ]; }; then
            unmount_under "$old"
            rm -rf "$old"
        fi
    done
    flock -u 8
    echo "$root"
}

CLEANUP_DIR=
cleanup() {
    [ -n "$CLEANUP_DIR" ] || return 0
    unmount_under "$CLEANUP_DIR"
    # Never remove through a mount that is still there.
    if ! grep -qF " $CLEANUP_DIR/" /proc/mounts; then
        rm -rf "$CLEANUP_DIR"
    fi
}

in_root() {
    timeout 120 chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/run/quor/home TMPDIR=/run/quor/tmp \
        XDG_RUNTIME_DIR=/run/quor/runtime LANG=C.UTF-8 "$@"
}

clean_root() {
    local dir=$1 maker=$2
    [ "$(id -u)" -eq 0 ] || skip "installing into a clean root needs root (debootstrap, chroot)"
    for tool in debootstrap chroot mount flock dpkg-deb; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps installs it)"
    done
    local deb
    deb=$(the_package "$dir")
    local codename arch deps
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || skip "this machine's release has no code name to bootstrap"
    arch=$(dpkg --print-architecture)
    # The first choice of each dependency, without versions; dpkg checks
    # the versions when it installs the package.
    deps=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' |
        grep . | sort -u | paste -sd, -)
    local base
    base=$(cache_root "$codename" "$arch" "$deps")
    [ -n "$base" ] || fail "no clean root"

    CLEANUP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quor-clean-root.XXXXXX")
    trap cleanup EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    ROOT="$CLEANUP_DIR/root"
    mkdir -p "$ROOT" "$CLEANUP_DIR/upper" "$CLEANUP_DIR/work"
    mount -t overlay overlay -o "lowerdir=$base,upperdir=$CLEANUP_DIR/upper,workdir=$CLEANUP_DIR/work" \
        "$ROOT" 2>/dev/null || cp -a "$base/." "$ROOT/"
    # The dynamic loader finds the programs' private libraries through
    # $ORIGIN, which it reads from /proc.
    mount -t proc proc "$ROOT/proc"
    mkdir -p "$ROOT/run/quor/home" "$ROOT/run/quor/tmp" "$ROOT/run/quor/runtime"
    chmod 700 "$ROOT/run/quor/runtime"

    cp "$deb" "$ROOT/run/quor/quor.deb"
    in_root dpkg -i /run/quor/quor.deb || fail "dpkg could not install the package into the clean root"

    local help
    help=$(in_root Quor --help 2>&1) || { echo "$help"; fail "Quor --help"; }
    grep -q -- '--export-midi IN.cms OUT.mid' <<<"$help" || { echo "$help"; fail "Quor --help shows no --export-midi"; }
    in_root quor-chords C Major | grep -q '^C Major' || fail "quor-chords C Major"

    "$maker" "$ROOT/run/quor/sample.cms" || fail "could not write the sample sequence"
    in_root Quor --export-midi /run/quor/sample.cms /run/quor/sample.mid || fail "Quor --export-midi"
    [ "$(head -c 4 "$ROOT/run/quor/sample.mid")" = MThd ] || fail "the export is no MIDI file"
    local size
    size=$(stat -c %s "$ROOT/run/quor/sample.mid")
    [ "$size" -gt 100 ] || fail "the MIDI file of eight chords has only $size bytes"

    in_root dpkg --purge quor >/dev/null || fail "dpkg could not remove the package"
    [ ! -e "$ROOT/usr/bin/Quor" ] || fail "removing the package left /usr/bin/Quor"
    echo "installed, ran Quor --help, quor-chords and --export-midi ($size bytes) and removed the package in a clean $codename root"
}

case "${1:-}" in
    contents) shift; contents "$@" ;;
    mirror) shift; apt_mirror "$@" ;;
    clean-root) shift; clean_root "$@" ;;
    *) echo "usage: package_test.sh contents BUILD_DIR PACKAGE_DIR APP_ID | clean-root PACKAGE_DIR SAMPLE_MAKER | mirror CODENAME" >&2; exit 2 ;;
esac
