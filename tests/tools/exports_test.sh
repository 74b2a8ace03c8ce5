#!/usr/bin/env bash
# exports_test.sh LIBRARY NAME...: the library's defined dynamic symbols are
# exactly the names given.
set -euo pipefail
lib=$1
shift
expected=$(printf '%s\n' "$@" | sort)
actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort)
if [ "$expected" != "$actual" ]; then
  echo "exports of $lib differ:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "$lib exports exactly $# functions"
