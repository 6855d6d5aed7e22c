#!/usr/bin/env bash
# The desktop entries, the MIME definitions and the AppStream metadata pass the freedesktop
# validators, and the MIME database built from our definitions maps our file names to our types.
set -euo pipefail
folder="$1"
desktop-file-validate "$folder"/*.desktop
appstreamcli validate --no-net --pedantic "$folder"/*.metainfo.xml
mime="$(mktemp -d)"
trap 'rm -rf "$mime"' EXIT
mkdir -p "$mime/packages"
cp "$folder"/vellacort-jigsaw.xml "$mime/packages/"
update-mime-database "$mime"
grep -qx 'application/x-vellacort-project:\*\.prj' <(grep -v '^#' "$mime/globs")
grep -qx 'application/x-vellacort-saved-game:\*\.jsw' <(grep -v '^#' "$mime/globs")
# Every type a desktop entry claims is one we define or a standard picture type.
for type in $(sed -n 's/^MimeType=//p' "$folder"/*.desktop | tr ';' '\n'); do
  grep -q "^$type\$" "$mime/types" || [[ $type == image/* ]] || { echo "undefined type $type"; exit 1; }
done
echo "metadata valid"
