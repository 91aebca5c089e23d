#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments are
# passed on to the program (album files or folders to open).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-release"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBREVADO_BUILD_TESTS=OFF -DBREVADO_CHECK_HEADERS=OFF >/dev/null
cmake --build "$build" --target brevado brevado_resources

# The program finds System/ and Template/ beside itself, so paths given here
# count from the folder this script was started in.
exec "$build/runtime/brevado" "$@"
