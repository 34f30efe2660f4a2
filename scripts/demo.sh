#!/usr/bin/env bash
# Builds everything and runs the simulator's demo of the suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/tools/brimolt-sim/brimolt-sim demo
