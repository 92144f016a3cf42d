#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each and prints what it did and found.
#   fuzz/run.sh SECONDS BUILD_FOLDER
# Each target grows its own corpus in BUILD_FOLDER/corpus/TARGET (kept between runs), starting
# from the committed seeds in fuzz/corpus/TARGET; an input that crashes is kept in
# BUILD_FOLDER/findings/TARGET/. Exit status 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$1
build=$2

# target, seed folder and dictionary ("-" for none)
targets=(
  "fuzz_settings settings xml.dict"
  "fuzz_plist plist xml.dict"
  "fuzz_leaderboard leaderboard leaderboard.dict"
  "fuzz_script script script.dict"
  "fuzz_level_codes level_codes -"
  "fuzz_level_file level_file json.dict"
)

final_stat() {  # final_stat NAME LOG: a figure of libFuzzer's final statistics
  sed -n "s/^stat::$1: *//p" "$2" | tail -1
}

failed=0
printf '%-17s %12s %10s %8s %9s  %s\n' target runs runs/s corpus "peak MB" result
for entry in "${targets[@]}"; do
  read -r target seeds dict <<<"$entry"
  corpus=$build/corpus/$seeds
  findings=$build/findings/$seeds
  log=$build/logs/$target.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
        -artifact_prefix="$findings/")
  if [ "$dict" != - ]; then args+=(-dict="fuzz/dict/$dict"); fi
  status=0
  "$build/fuzz/$target" "${args[@]}" "$corpus" "fuzz/corpus/$seeds" >"$log" 2>&1 || status=$?
  result="no finding"
  if [ $status -ne 0 ]; then
    failed=1
    found=$(grep -o "Test unit written to .*" "$log" | tail -1 | sed 's/Test unit written to //')
    result="FOUND (status $status): ${found:-see $log}"
  fi
  printf '%-17s %12s %10s %8s %9s  %s\n' "$target" "$(final_stat number_of_executed_units "$log")" \
    "$(final_stat average_exec_per_sec "$log")" "$(find "$corpus" -type f | wc -l)" \
    "$(final_stat peak_rss_mb "$log")" "$result"
done
if [ $failed -ne 0 ]; then
  echo "A fuzz target found an input that breaks it; its log is in $build/logs/." >&2
fi
exit $failed
