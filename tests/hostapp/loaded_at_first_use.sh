#!/usr/bin/env bash
# vardex-host opens libsndfile and matio only when an audio file or a MAT export needs them: a
# design with its graph and JSON loads neither, and a WAV export loads libsndfile and writes a
# RIFF file. Usage: loaded_at_first_use.sh VARDEX_HOST
set -euo pipefail
host="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
loaded() { grep -o 'file=[^ ]*' "$1" | sed 's/file=//' | sort -u; }

LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/plain" "$host" design --json --graph "$scratch/g.png" >/dev/null
if loaded "$scratch"/plain.* | grep -E 'libsndfile|libmatio'; then
  echo "a design without audio or MAT files loaded the libraries above" >&2
  exit 1
fi

LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/wav" "$host" design --export wav --out "$scratch/h.wav" >/dev/null
loaded "$scratch"/wav.* | grep -q libsndfile || { echo "a WAV export did not load libsndfile" >&2; exit 1; }
[ "$(head -c 4 "$scratch/h.wav")" = RIFF ] || { echo "the WAV export is not a RIFF file" >&2; exit 1; }
echo "libsndfile and matio are loaded at their first use only"
