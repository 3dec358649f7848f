#!/usr/bin/env bash
# Builds Kestrova (Release) and starts it on the embedded database. The first start
# creates the database and the folders under ~/kestrova17 and asks for the first
# administrator.
#
# --demonstracao first fills an empty database with the demonstration laboratory's catalog
# (exams, report lines, groups, price tables, plans, professionals, a company) and today's
# work (four requisitions, results typed, one released and paid, one pending); run again,
# it registers a day only once per day. A database with exams of its own (not the
# demonstration's) is refused and the program is not started.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF
demonstracao=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--demonstracao" ]; then demonstracao=1; else args+=("$arg"); fi
done
cmake --build build -j"$(nproc)" --target kestrova
if [ "$demonstracao" = 1 ]; then
  cmake --build build -j"$(nproc)" --target kestrova-demonstracao
  build/src/app/kestrova-demonstracao
fi
exec build/src/app/kestrova "${args[@]}"
