#!/usr/bin/env bash
# Builds the fuzz harnesses (the fuzz preset: clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each one for a while, on a corpus
# seeded from the shipped files and kept between runs in build/fuzz/corpus/.
# Fails when a harness finds a crash, a hang or a leak of the game's own; the
# input that shows it is kept in build/fuzz/findings/HARNESS/, the log in
# build/fuzz/logs/HARNESS.log.
# Usage: tools/fuzz.sh [-j JOBS] [SECONDS] [HARNESS...]
#   SECONDS for each harness (60 by default), JOBS harnesses at once (1).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs="$2"
  shift 2
fi
seconds="${1:-60}"
shift || true

# Each harness, the most bytes an input may have (room for the largest
# shipped file of its kind; more only makes each run slower, since the
# loader's own limits refuse deeper and larger level data) and its dictionary.
declare -A maxLen=([asset_folder]=32768 [scene]=32768 [template]=16384 [clip]=4096
  [sound_recipe]=4096 [wav]=4096 [script]=4096)
declare -A dict=([asset_folder]=level [scene]=level [template]=level [clip]=level
  [sound_recipe]=level [wav]=wav [script]=script)
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(asset_folder scene template clip sound_recipe wav script)
for name in "${harnesses[@]}"; do
  [ -n "${maxLen[$name]:-}" ] || { echo "no harness named '$name'" >&2; exit 2; }
done

bash tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_harnesses

build=build/fuzz
limits=()
for name in "${!maxLen[@]}"; do limits+=("$name=${maxLen[$name]}"); done
python3 tests/fuzz/make_corpora.py . "$build/corpus" "${limits[@]}"
mkdir -p "$build/logs"

# Leaks inside system libraries are not the game's; everything else counts.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"
# The harnesses' scratch folders; one that found a crash cannot clean up.
export TMPDIR="$PWD/$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

run() {
  local name="$1" dictFile log="$build/logs/$1.log"
  dictFile="tests/fuzz/${dict[$name]}.dict"
  [ "${dict[$name]}" = level ] && dictFile="$build/corpus/level.dict"
  mkdir -p "$build/findings/$name"
  "$build/tests/fuzz/${name}_fuzz" "$build/corpus/$name" -max_total_time="$seconds" \
    -max_len="${maxLen[$name]}" -dict="$dictFile" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$name/" -print_final_stats=1 >"$log" 2>&1
}

for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for $seconds s"
  (
    status=0
    run "$name" || status=$?
    echo "$status" >"$build/logs/$name.status"
  ) &
done
wait

failed=()
for name in "${harnesses[@]}"; do
  status=$(cat "$build/logs/$name.status")
  log="$build/logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} runs, coverage ${cov:-?} edges, ${ft:-?} features, corpus ${corp:-?}: ok"
  else
    failed+=("$name")
    echo "$name: FAILED after ${runs:-?} runs (exit $status); see $log and $build/findings/$name/"
    grep -E -A 15 '^==[0-9]+== ?ERROR|timeout after|out-of-memory' "$log" | head -20
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}"; exit 1; }
