#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a display start their own private one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset test
cmake --build --preset test
ctest --preset test
