#!/usr/bin/env bash
# Every C++ file of the tree (src, tests, bench, fuzz, tools) is formatted as
# the project's .clang-format says. Each file that is not is named, with how
# many places differ and the command that formats it.
#   tests/house_rules/check_format.sh [source-dir]
# CLANG_FORMAT names another clang-format program.
set -u
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null ||
    { echo "check_format: $format is not installed (scripts/setup installs it)"; exit 1; }
[ -f .clang-format ] || { echo "check_format: $PWD has no .clang-format"; exit 1; }

trees=()
for t in src tests bench fuzz tools; do
    [ -d "$t" ] && trees+=("$t")
done
[ -d src ] || { echo "check_format: $PWD has no src/: not the source tree" >&2; exit 2; }
mapfile -t files < <(find "${trees[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)

# --dry-run -Werror reports every place that would change as
# "file:line:column: error: ...", and fails when there is one.
report=$(printf '%s\n' "${files[@]}" | xargs -r -d '\n' \
    "$format" --style=file --dry-run -Werror 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
    echo "formatting: all ${#files[@]} files are formatted by .clang-format"
    exit 0
fi
bad=$(grep -E '^[^ :]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
    cut -d: -f1 | LC_ALL=C sort | uniq -c)
if [ -z "$bad" ]; then
    # Not a formatting difference: clang-format itself failed.
    echo "$report"
    exit 1
fi
count=0
while read -r places file; do
    echo "$file: not formatted by .clang-format ($places places); run: clang-format -i $file"
    count=$((count + 1))
done <<<"$bad"
echo "$count of ${#files[@]} files are not formatted by .clang-format"
exit 1
