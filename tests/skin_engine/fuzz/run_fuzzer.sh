#!/usr/bin/env bash
# Runs the skin reader's fuzz target for a bounded time on a fresh copy of the seed corpus.
# Usage: run_fuzzer.sh <fuzzer> <work dir> <seconds> <seed files...>
set -eu
fuzzer=$1 work=$2 seconds=$3
shift 3
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$@" "$work/corpus/"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
