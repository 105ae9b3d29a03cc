#!/usr/bin/env bash
# Installs what is missing, builds, lays the application folder (KX41_HOME when set, else
# build/app) when it is absent (an existing one keeps its database and settings) and
# starts the application.
set -euo pipefail
# A relative KX41_HOME is taken from where the command was given, as the application would.
[ -z "${KX41_HOME:-}" ] || KX41_HOME=$(realpath -ms -- "$KX41_HOME")
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kx41 empty_database
folder=${KX41_HOME:-build/app}
if [ ! -e "$folder/KX41.MDB" ]; then
  cmake --install build --prefix "$folder"
else
  install -m 755 build/src/kx41 "$folder/kx41"
fi
exec "$folder/kx41" "$@"
