#!/usr/bin/env bash
# The Debian package as a user gets it: built from the source tree by CPack in a Release build of
# its own, then checked for its contents and their modes, its control fields, lintian, the
# programs run from an unpacked copy, apt's view of its dependencies, the manual pages and the
# bash completion.
#
#   package_test.sh SOURCE_DIR WORK_DIR VERSION
set -uo pipefail

source_dir="$1"
build="$2"
version="$3"
# The Maintainer field comes from the CMake setting.
maintainer="Package Test <package-test@example.org>"
arch="$(dpkg --print-architecture)"
deb="$build/vantor_${version}_${arch}.deb"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() { echo "== $*"; }

# The build folder stays between runs: the package is rebuilt from what changed.
step "building the package"
mkdir -p "$build"
rm -f "$build"/vantor_*.deb
export CCACHE_BASEDIR="$source_dir"
if ! cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF -DVANTOR_SANITIZE=OFF -DVANTOR_FUZZ=OFF \
        -DVANTOR_PACKAGE_MAINTAINER="$maintainer" ||
   ! cmake --build "$build" -j "$(nproc)" ||
   ! (cd "$build" && cpack -G DEB); then
    echo "FAIL: the package does not build" >&2
    exit 1
fi
packages=("$build"/vantor_*.deb)
if [ "${packages[*]}" != "$deb" ]; then
    echo "FAIL: expected $deb, CPack made: ${packages[*]}" >&2
    exit 1
fi

step "control fields"
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantor ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = web ] || fail "Section is $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority is $(field Priority)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is $(field Maintainer)"
# dpkg-shlibdeps found the libraries the programs link, with their minimum versions.
depends="$(field Depends)"
IFS=, read -r -a entries <<<"$depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libcurl4 libssl3 \
               libsodium23 libglib2.0-0; do
    found=""
    for entry in "${entries[@]}"; do
        [[ "${entry# }" == "$library (>= "*")" ]] && found=yes
    done
    [ -n "$found" ] || fail "Depends lacks $library with its version: $depends"
done
# A synopsis, and a long description of several lines.
[ "$(field Description | wc -l)" -ge 5 ] || fail "the description is short: $(field Description)"

step "contents and modes"
contents="$(dpkg-deb --contents "$deb")"
# mode path, for every file and folder; all of them belong to root.
listing="$(awk '{ path = $6; sub(/^\./, "", path); print $1, path }' <<<"$contents")"
owners="$(awk '{ print $2 }' <<<"$contents" | sort -u)"
[ "$owners" = "root/root" ] || fail "files not owned by root: $owners"
expect() {
    local mode="$1" path="$2"
    grep -qxF -- "$mode $path" <<<"$listing" || fail "no $mode $path"
}
for program in /usr/bin/vantor /usr/bin/quennet /usr/bin/kvxencode /usr/libexec/vantor/setup; do
    expect -rwxr-xr-x "$program"
done
# The editor: a module in vantor's private library folder, not executable, as Debian ships
# shared libraries.
editor_module="$(awk '$2 ~ "^/usr/lib/.*vantor/libvantor_editor\\.so$" { print $2 }' <<<"$listing")"
[ -n "$editor_module" ] || fail "no /usr/lib/.../vantor/libvantor_editor.so"
expect -rw-r--r-- "$editor_module"
# Every shipped data file and help page as the source tree has it, the licence notes aside.
while IFS= read -r file; do
    expect -rw-r--r-- "/usr/share/vantor/$file"
done < <(cd "$source_dir/data" && find . -type f ! -name LICENSES.md | sed 's|^\./||')
for size in 16 24 32 48 64 128; do
    for program in vantor quennet; do
        expect -rw-r--r-- "/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
    done
done
for program in vantor quennet; do
    expect -rw-r--r-- "/usr/share/applications/example.halvex.$program.desktop"
    expect -rw-r--r-- "/usr/share/metainfo/example.halvex.$program.metainfo.xml"
done
for page in vantor quennet setup kvxencode; do
    expect -rw-r--r-- "/usr/share/man/man1/$page.1.gz"
done
expect -rw-r--r-- /usr/share/bash-completion/completions/vantor
for doc in copyright changelog.gz LICENSES.md; do
    expect -rw-r--r-- "/usr/share/doc/vantor/$doc"
done
strays="$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x"' \
          <<<"$listing")"
[ -z "$strays" ] || fail "unusual modes: $strays"

step "lintian"
lintian_output="$(lintian --fail-on error,warning --display-level '>=warning' "$deb" 2>&1)"
lintian_status=$?
echo "$lintian_output"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

step "the programs from an unpacked copy"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"
mkdir -p "$root/home" "$root/tmp"
# No display, a home folder that must stay empty, and none of the build's variables.
run() {
    env -u VANTOR_HOME -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME \
        -u XDG_CONFIG_HOME HOME="$root/home" TMPDIR="$root/tmp" "$@"
}
printf 'User-agent: *\nDisallow: /private/\nDisalow: /typo/\n' >"$root/robots.txt"
out="$(run "$root/fs/usr/bin/vantor" --version)" || fail "vantor --version exits $?"
[ "$out" = "vantor $version" ] || fail "vantor --version says: $out"
out="$(run "$root/fs/usr/bin/vantor" --check "$root/robots.txt")"
status=$?
[ "$status" -eq 1 ] || fail "vantor --check exits $status"
[ "$out" = 'Line 3: "Disalow" is a misspelling of "Disallow"; Google reads it as Disallow, other crawlers ignore the line' ] ||
    fail "vantor --check says: $out"
out="$(run "$root/fs/usr/bin/vantor" --test "$root/robots.txt" Bot /private/a /b)"
status=$?
[ "$status" -eq 1 ] || fail "vantor --test exits $status"
[ "$out" = "$(printf 'disallowed\t/private/a\tline 2: Disallow: /private/\nallowed\t/b\tno rule matches: allowed')" ] ||
    fail "vantor --test says: $out"
# The command line links Qt Core and none of the editor's libraries; nothing is found by a
# compiled-in search path.
needed="$(readelf -d "$root/fs/usr/bin/vantor" | awk '/NEEDED/ { print $NF }')"
grep -q 'libQt6Core\.so' <<<"$needed" || fail "vantor does not link Qt Core: $needed"
for library in libQt6Gui libQt6Widgets libcurl libgio libssl libcrypto libsodium; do
    ! grep -q "$library" <<<"$needed" || fail "vantor links $library: $needed"
done
for file in "$root/fs/usr/bin/vantor" "$root/fs$editor_module"; do
    ! readelf -d "$file" | grep -qE 'RPATH|RUNPATH' || fail "$file has a library search path"
done
# The editor starts from the unpacked program, finds its module and paints its first window.
mkdir -p "$root/editor-home/tmp"
out="$(run env HOME="$root/editor-home" TMPDIR="$root/editor-home/tmp" QT_QPA_PLATFORM=offscreen \
       VANTOR_EXIT_AFTER_FIRST_PAINT=1 \
       "$root/fs/usr/bin/vantor" 2>&1)"
status=$?
[ "$status" -eq 0 ] || fail "the editor exits $status: $out"
# The stored form: a comment stays, every other character is its code times three.
printf '# Widget\n[A]\nB=c\n' >"$root/plain.ini"
run "$root/fs/usr/bin/kvxencode" "$root/plain.ini" "$root/setup.kvx" || fail "kvxencode exits $?"
[ "$(cat "$root/setup.kvx")" = "$(printf '# Widget\r\n273 195 279\r\n198 183 297\r')" ] ||
    fail "kvxencode wrote: $(od -c "$root/setup.kvx")"
left="$(find "$root/home" "$root/tmp" -mindepth 1)"
[ -z "$left" ] || fail "the programs wrote: $left"

step "copyright and changelog"
doc="$root/fs/usr/share/doc/vantor"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
# The data derived from the MIT-licensed lists names them, and the licence's text is there.
for line in "Files: data/robots.rdb" "Files: data/ai-robots.json" "Copyright: 2024 ai.robots.txt" \
            "           2017 Martin Monperrus" "License: MIT" \
            " The above copyright notice and this permission notice shall be included in all"; do
    grep -qxF -- "$line" "$doc/copyright" || fail "copyright lacks: $line"
done
changelog="$(zcat "$doc/changelog.gz")"
[ "$(head -1 <<<"$changelog")" = "vantor ($version) stable; urgency=medium" ] ||
    fail "the changelog begins: $(head -1 <<<"$changelog")"
grep -q -- "^ -- $maintainer  " <<<"$changelog" || fail "the changelog is not signed by $maintainer"

step "apt resolves the dependencies"
apt-get install --simulate "$deb" >"$root/apt.log" 2>&1 || { cat "$root/apt.log"; fail "apt-get cannot install it"; }

step "manual pages"
for page in "$root"/fs/usr/share/man/man1/*.1.gz; do
    warnings="$(zcat "$page" | groff -ww -z -man 2>&1)"
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    # man as lintian runs it: its own preprocessors and checks on top of groff's.
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "man $(basename "$page"): $warnings"
done
zcat "$root/fs/usr/share/man/man1/vantor.1.gz" | grep -q -- '^\.TH VANTOR 1 .*"vantor '"$version"'"' ||
    fail "vantor.1 does not carry version $version"

step "bash completion"
# Completes a command line as bash-completion does on demand, with the completion file sourced
# into its framework; prints the candidates, sorted, on one line.
complete_words() {
    bash --norc -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        cd "$2"
        shift 2
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _vantor vantor "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' \
        _ "$root/fs/usr/share/bash-completion/completions/vantor" "$root" "$@" 2>/dev/null
}
mkdir -p "$root/site"
: >"$root/site/robots.txt"
for case in "--ch|--check" "--|--check --help --impact --test --version" \
            "--test site/|site/robots.txt" "--check site/r|site/robots.txt" \
            "--test site/robots.txt Goo|" "--help --|" "--impact site/robots.txt site/|site/robots.txt" \
            "--impact a b site/r|site/robots.txt" "--impact a b c --|--agent" "--impact a b c --agent G|" \
            "--impact a b c --agent GPTBot --a|--agent"; do
    read -r -a words <<<"${case%%|*}"
    got="$(complete_words vantor "${words[@]}")"
    [ "$got" = "${case#*|}" ] || fail "completing 'vantor ${case%%|*}' gives '$got'"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package is complete"
