#!/usr/bin/env bash
# Sets up a Debian 12 machine for the vantor suite, builds it, and then either starts vantor
# ("run"), runs every test with the sanitizers ("test"), builds the Debian package
# build-package/vantor_VERSION_ARCH.deb ("package"), or runs every fuzz target for a while
# ("fuzz [SECONDS]", clang's libFuzzer). Installs the Debian packages it needs when they are
# missing (as root, or through sudo).
set -euo pipefail

mode="${1:-run}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          libcurl4-openssl-dev libssl-dev libsodium-dev libglib2.0-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          python3-pyftpdlib vsftpd openssh-server openssh-client python3-asyncssh
          openssl ca-certificates
          fonts-dejavu-core desktop-file-utils appstream
          clang libclang-rt-14-dev
          dpkg-dev lintian groff-base man-db bash-completion ccache)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

case "$mode" in
    run)
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
        cmake --build "$root/build" -j "$jobs"
        exec "$root/build/bin/vantor"
        ;;
    test)
        cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
              -DVANTOR_SANITIZE=ON -DVANTOR_TESTS=ON -DVANTOR_BENCH=OFF
        cmake --build "$root/build-test" -j "$jobs"
        cd "$root/build-test"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
        ;;
    package)
        # The build tree lies one level down, as the package test's does, so that ccache serves
        # the one from the other (CCACHE_BASEDIR makes the compile commands relative).
        export CCACHE_BASEDIR="$root"
        cmake -S "$root" -B "$root/build-package/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
              -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
        cmake --build "$root/build-package/build" -j "$jobs"
        rm -f "$root"/build-package/vantor_*.deb
        (cd "$root/build-package/build" && cpack -G DEB -B "$root/build-package")
        ls "$root"/build-package/vantor_*.deb
        ;;
    fuzz)
        seconds="${2:-60}"
        cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DCMAKE_CXX_COMPILER=clang++ -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON \
              -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
        targets=()
        for source in "$root"/fuzz/*_fuzz.cpp; do
            name="$(basename "$source" _fuzz.cpp)"
            [ -d "$root/fuzz/corpus/$name" ] && targets+=("$name")
        done
        cmake --build "$root/build-fuzz" -j "$jobs" --target "${targets[@]/#/fuzz_}"
        for name in "${targets[@]}"; do
            mkdir -p "$root/build-fuzz/corpus/$name" "$root/build-fuzz/findings/$name"
            echo "== fuzz_$name for $seconds s"
            # Qt's leftovers at exit are no finding; on a busy machine the sanitizer's allocator
            # can stall for seconds, which a short time-out would take for a hang.
            ASAN_OPTIONS=detect_leaks=0:allocator_release_to_os_interval_ms=-1 \
            "$root/build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -timeout=60 \
                -artifact_prefix="$root/build-fuzz/findings/$name/" \
                "$root/build-fuzz/corpus/$name" "$root/fuzz/corpus/$name"
        done
        ;;
    *)
        echo "usage: $0 run|test|package|fuzz [SECONDS]" >&2
        exit 2
        ;;
esac
