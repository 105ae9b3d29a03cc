#!/usr/bin/env bash
# Installs what is missing, builds, lays the application folder build/app when it is
# absent (an existing one keeps its database and settings) and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target kx41 empty_database
if [ ! -e build/app/KX41.MDB ]; then
  cmake --install build --prefix build/app
else
  install -m 755 build/src/kx41 build/app/kx41
fi
exec build/app/kx41 "$@"
