#!/usr/bin/env bash
# scripts/check-layers on a copy of the library's sources: it passes on them as they are, and
# fails, naming the fault, on an include circle, on a folder that splits the layer order and on an
# exemption whose include is gone. Usage: check_layers_test.sh SOURCE_DIR. Exit 77 (skipped) when
# SOURCE_DIR is no git checkout, since the check lists the sources through git.
set -euo pipefail
source_dir="$1"
if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check_layers_test: $source_dir is no git checkout; skipped"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$source_dir" && git ls-files -z -- scripts/check-layers '*.h' '*.c' '*.cpp' \
    ':!tests/' ':!bench/' ':!fuzz/' | xargs -0 cp --parents -t "$work")
cd "$work"
git init -q
git add -A
failures=0

# expect STATUS TEXT WHAT: check-layers exits with STATUS and its output holds the line TEXT.
expect() {
    local status=0 output
    output=$(scripts/check-layers 2>&1) || status=$?
    if [ "$status" -ne "$1" ] || ! grep -qxF -- "$2" <<<"$output"; then
        echo "FAILED: $3: expected exit $1 and the line \"$2\", got exit $status:"
        echo "$output"
        failures=$((failures + 1))
    fi
    git checkout -q -- .
}

expect 0 "check-layers: every include follows the layer order, without a circle" "the sources"

echo '#include "api/WarpInfoParamCheck.h"' >>api/CountBounds.cpp
expect 1 "    api/CountBounds" "a source including the header of a source that includes its own"

sed -i 's/^    geometry\/frame$/    algo_/; s/^    algo$/    geometry\/frame/; s/^    algo_$/    algo/' \
    scripts/check-layers
expect 1 "check-layers: folder geometry holds the layers geometry geometry/frame, which other layers separate in the order" \
    "a layer between geometry/ and geometry/frame/"

sed -i 's|^CIRCLE_EXEMPT=($|&\n    "api/CountBounds.cpp api/Gone.h"|' scripts/check-layers
expect 1 'check-layers: the exempted include "api/CountBounds.cpp api/Gone.h" is gone: drop it from CIRCLE_EXEMPT' \
    "an exemption without its include"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "check_layers_test: every case passed"
