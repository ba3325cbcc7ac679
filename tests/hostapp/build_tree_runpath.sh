#!/usr/bin/env bash
# Every program and library in the build tree's bin/ searches only absolute or $ORIGIN-relative
# folders: an empty or relative RUNPATH entry is read from the folder vardex-host is run in, so
# a library planted there would be loaded. Usage: build_tree_runpath.sh BUILD_DIR
set -euo pipefail
bin="$(cd "$1/bin" && pwd)"
checked=0
for file in "$bin"/*; do
  [ -f "$file" ] && head -c 4 "$file" | grep -q $'^\x7fELF' || continue
  paths="$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')"
  [ -n "$paths" ] || continue
  IFS=: read -r -a entries <<<"$paths:"
  [[ "$paths" != *: && "$paths" != :* && "$paths" != *::* ]] || { echo "${file#"$bin"/} has an empty search path entry: [$paths]" >&2; exit 1; }
  for p in "${entries[@]}"; do
    case "$p" in /* | '$ORIGIN'*) ;; *) echo "${file#"$bin"/} searches the relative folder '$p'" >&2; exit 1 ;; esac
  done
  checked=$((checked + 1))
done
for needed in vardex-host libvardex.so; do
  readelf -d "$bin/$needed" | grep -q 'R\(UN\)\?PATH' || { echo "$needed has no search path" >&2; exit 1; }
done
echo "build tree: $checked files search absolute or \$ORIGIN-relative folders only"
