#!/bin/sh
# Coverage-guided fuzzing of the formula evaluator with libFuzzer and Debian's clang,
# with the address and undefined-behaviour sanitizers. Run by hand from the work tree:
#     bench/formula_libfuzzer.sh [seconds=300]
# Crashes, hangs (over 2 s for one formula) and their inputs are left in build/fuzz.
set -eu
seconds=${1:-300}
out=build/fuzz
mkdir -p "$out/corpus"
printf 'ht/hb*10' > "$out/corpus/hemo"
printf '28,7*a1c-46,7' > "$out/corpus/hba1"
printf -- '-2^2+sqrt(abs(-1,5e3))' > "$out/corpus/mixed"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fPIC \
    $(pkg-config --cflags Qt6Core) -Isrc \
    src/results/FormulaEvaluator.cpp bench/formula_libfuzzer.cpp \
    $(pkg-config --libs Qt6Core) -o "$out/formula_libfuzzer"
cd "$out"
./formula_libfuzzer -max_total_time="$seconds" -timeout=2 -max_len=4096 -dict=../../bench/formula_fuzz.dict corpus
