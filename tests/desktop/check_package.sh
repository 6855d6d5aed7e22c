#!/usr/bin/env bash
# `cpack -G DEB` in the build folder makes a package holding the programs, the content they load
# beside them, the commands on the path and the desktop files, with the run-time dependencies.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=("$out"/vellacort-jigsaw_*.deb)
files="$(dpkg-deb -c "${deb[0]}" | awk '{print $6}')"
for path in ./usr/lib/vellacort-jigsaw/vellacort-player ./usr/lib/vellacort-jigsaw/vellacort-demo \
            ./usr/lib/vellacort-jigsaw/jigsaw-tool ./usr/lib/vellacort-jigsaw/all.pzkt \
            ./usr/lib/vellacort-jigsaw/default.pzskin ./usr/lib/vellacort-jigsaw/vellacort-pages \
            ./usr/bin/vellacort-jigsaw ./usr/bin/vellacort-player \
            ./usr/share/applications/vellacort-jigsaw.desktop ./usr/share/applications/vellacort-player.desktop \
            ./usr/share/mime/packages/vellacort-jigsaw.xml ./usr/share/metainfo/org.vellacort.Jigsaw.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/vellacort-jigsaw.png; do
  grep -qx -- "$path" <<<"$files" || { echo "missing from the package: $path"; exit 1; }
done
# The commands on the path lead to the programs inside the package.
links="$(dpkg-deb -c "${deb[0]}" | grep -- '-> ')"
grep -q 'usr/bin/vellacort-jigsaw -> ../lib/vellacort-jigsaw/vellacort-demo' <<<"$links"
grep -q 'usr/bin/vellacort-player -> ../lib/vellacort-jigsaw/vellacort-player' <<<"$links"
depends="$(dpkg-deb -f "${deb[0]}" Depends)"
for dependency in libqt6core6 libqt6widgets6 libqt6multimedia6 libqt6webenginecore6-bin libfluidsynth3 \
                  timgm6mb-soundfont libjpeg62-turbo; do
  grep -q "$dependency" <<<"$depends" || { echo "missing dependency $dependency in: $depends"; exit 1; }
done
echo "package ${deb[0]##*/} complete"
