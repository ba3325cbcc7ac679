#!/usr/bin/env bash
# Installs the build into a fresh prefix, moves it elsewhere, and runs info, design --json and list from
# there with nothing of the build tree in reach: no RUNPATH, effect path or library loaded from it.
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
# Moved after installing: the tree must not depend on where it was put.
mv "$work/staged" "$work/prefix"
prefix="$(realpath "$work/prefix")"
host="$prefix/bin/vardex-host"
[ -x "$host" ] || fail "no bin/vardex-host"
for f in "$prefix/lib/vardex/libvardex-window.so" "$prefix/lib/vardex/effects/libvardex.so" \
         "$prefix/share/man/man1/vardex-host.1.gz"; do
  [ -f "$f" ] || fail "missing ${f#"$prefix"/}"
done

# Every library search path of the installed files is relative to the file itself.
while IFS= read -r -d '' file; do
  if head -c 4 "$file" | grep -q $'^\x7fELF'; then
    paths="$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')"
    for p in ${paths//:/ }; do
      case "$p" in '$ORIGIN'*) ;; *) fail "${file#"$prefix"/} searches $p" ;; esac
    done
  fi
done < <(find "$prefix" -type f -print0)

# A clean environment: no effect path, a home of its own, no library path.
run() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@"
}
mkdir -p "$work/home" "$work/cwd"
cd "$work/cwd"

# info, and the libraries the dynamic linker took: none from the build tree.
run env LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" "$host" info >"$work/info.txt"
grep -Eq '^effect name: +Vardex$' "$work/info.txt" || fail "info: $(cat "$work/info.txt")"
grep -Eq '^output pin 0: .*Out\[0\].*PlayBuffer.*capacity 512$' "$work/info.txt" || fail "info: $(cat "$work/info.txt")"
loaded="$(cat "$work"/ld.* | sed -n 's/.*calling init: //p' | while IFS= read -r f; do realpath -m "$f"; done)"
grep -qx "$prefix/lib/vardex/libvardex-window.so" <<<"$loaded" || fail "window system not loaded from the prefix"
grep -qx "$prefix/lib/vardex/effects/libvardex.so" <<<"$loaded" || fail "effect not loaded from the prefix"
if grep -F "$build" <<<"$loaded"; then fail "loaded from the build tree"; fi

run "$host" design --json --f1 3000 --f2 2000 >"$work/design.json"
/usr/bin/python3 - "$work/design.json" <<'PY' || fail "design --json: $(head -c 300 "$work/design.json")"
import json, sys
report = json.load(open(sys.argv[1]))
assert isinstance(report["taps"], int) and report["taps"] > 1, report["taps"]
assert len(report["output"]["samples"]) == 512
PY

list="$(run "$host" list)"
[ "$list" = "effect Vardex 95 $prefix/lib/vardex/effects/libvardex.so" ] || fail "list: $list"

zcat "$prefix/share/man/man1/vardex-host.1.gz" | grep -q '^\.SS "vardex-host list"' || fail "man page has no list section"
echo "installed tree: info, design --json and list run from $prefix"
