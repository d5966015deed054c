#!/usr/bin/env bash
# Sets up a Debian 12 machine for the vantor suite, builds it, and then either starts vantor
# ("run") or runs every test with the sanitizers ("test"). Installs the Debian packages it needs
# when they are missing (as root, or through sudo).
set -euo pipefail

mode="${1:-run}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          libcurl4-openssl-dev libsodium-dev libglib2.0-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          python3-pyftpdlib vsftpd
          fonts-dejavu-core)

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
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
