#!/usr/bin/env bash
# The long fuzzing runs: each target of the fuzz build for a number of
# executions (10 million unless --runs says otherwise), shared out over
# parallel processes that grow one working corpus seeded from fuzz/corpus.
# Prints, per target, the executions, the wall time, the coverage reached
# (libFuzzer's cov and ft) and what was found; a crashing input is kept in
# the work directory. With --merge, each target's corpus in the repository
# is replaced by the smallest set of its inputs and the run's that keeps all
# the coverage they reach together (libFuzzer's set-cover merge, into a
# fresh directory).
#
#   tests/reliability/fuzz.sh [--runs N] [--jobs J] [--merge] [target ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${DYEWELL_FUZZ_BUILD:-$root/build/fuzz}
runs=10000000
jobs=6
merge=0
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --merge) merge=1; shift ;;
    -*) echo "usage: $0 [--runs N] [--jobs J] [--merge] [target ...]" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
work=${DYEWELL_FUZZ_WORK:-$(mktemp -d /tmp/dw-fuzz-long-XXXXXX)}
echo "work directory: $work"
status=0
printf '%-18s %12s %8s %7s %7s  %s\n' target executions seconds cov ft findings
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "$t: $bin is missing (build the fuzz preset)" >&2; status=1; continue; }
  dir=$work/$t
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -r "$root/fuzz/corpus/$t/." "$dir/corpus/" 2>/dev/null || true
  share=$(( (runs + jobs - 1) / jobs ))
  start=$(date +%s%N)
  pids=()
  for j in $(seq 1 "$jobs"); do
    # A leak or a slow input is a finding too; the memory limit leaves room
    # for the address sanitizer's quarantine. The jobs write to one corpus
    # but never re-read it: re-reading what the others add again and again
    # cost more than the fuzzing as it grew to thousands of files.
    ASAN_OPTIONS=detect_leaks=1 "$bin" -runs="$share" -timeout=10 -rss_limit_mb=2048 -reload=0 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/" -seed="$j" \
      "$dir/corpus" >"$dir/job-$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=$((failed + 1)); done
  end=$(date +%s%N)
  done_runs=$(cat "$dir"/job-*.log | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s+=$1} END {print s+0}')
  cov=$(cat "$dir"/job-*.log | sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/\1/p' | sort -n | tail -1)
  ft=$(cat "$dir"/job-*.log | sed -n 's/.*DONE *cov: \([0-9]*\) ft: \([0-9]*\).*/\2/p' | sort -n | tail -1)
  found=$(find "$dir/artifacts" -type f | wc -l)
  findings="none"
  if [ "$failed" -gt 0 ] || [ "$found" -gt 0 ]; then
    findings="$failed job(s) failed, $found artifact(s) in $dir/artifacts"
    status=1
  fi
  printf '%-18s %12s %8s %7s %7s  %s\n' "$t" "$done_runs" $(((end - start) / 1000000000)) \
    "${cov:-?}" "${ft:-?}" "$findings"
  if [ "$merge" = 1 ]; then
    fresh=$dir/merged
    rm -rf "$fresh" && mkdir -p "$fresh"
    "$bin" -set_cover_merge=1 -rss_limit_mb=2048 "$fresh" "$root/fuzz/corpus/$t" "$dir/corpus" \
      >"$dir/merge.log" 2>&1
    # A merge that kept nothing failed: the old corpus stays.
    if [ -n "$(ls -A "$fresh")" ]; then
      rm -rf "$root/fuzz/corpus/$t" && mkdir -p "$root/fuzz/corpus/$t"
      cp "$fresh"/* "$root/fuzz/corpus/$t/"
    else
      echo "$t: the merge kept nothing (see $dir/merge.log); the corpus is unchanged" >&2
      status=1
    fi
  fi
done
exit $status
