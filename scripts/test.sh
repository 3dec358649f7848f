#!/usr/bin/env bash
# Builds Kestrova with its tests and benchmarks and runs every test with CTest under
# the offscreen platform. A Firebird server is started on 127.0.0.1:3050 for the
# tests that prove the network path; the others use the embedded engine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BUILD_TESTS=ON -DKESTROVA_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
server_dir=$(mktemp -d /tmp/kestrova-fbserver.XXXXXX)
cleanup() { "$root/scripts/fbserver.sh" stop "$server_dir" >/dev/null 2>&1 || true; rm -rf "$server_dir"; }
trap cleanup EXIT

status=0
"$root/scripts/fbserver.sh" start "$server_dir" || status=$?
if [ "$status" -eq 0 ]; then
  export KESTROVA_TEST_SERVER=127.0.0.1
  export KESTROVA_TEST_SERVER_PORT=3050
  # Lets a test restart the server to prove that the program survives it.
  export KESTROVA_TEST_SERVER_DIR="$server_dir"
else
  echo "AVISO: o servidor Firebird de teste não subiu (código $status); os testes de rede serão pulados." >&2
fi

cd build
ctest --output-on-failure -j2 --timeout 900
