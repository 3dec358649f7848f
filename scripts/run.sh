#!/usr/bin/env bash
# Builds Kestrova (Release) and starts it on the embedded database. The first start
# creates the database and the folders under ~/kestrova17 and asks for the first
# administrator.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target kestrova
exec build/src/app/kestrova "$@"
