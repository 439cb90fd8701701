#!/usr/bin/env bash
# cmake --install into a temporary prefix: the program, templates, manual, menu entry, icon and
# metainfo are where a desktop looks, valid, and the installed program seeds a fresh home's data
# folder from the installed templates.
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.kordalin.Kordalin
for f in bin/kordalin share/kordalin/kordalin.mdb share/kordalin/kordalinU.mdb \
         share/kordalin/help/kordalin.html share/applications/$id.desktop \
         share/icons/hicolor/scalable/apps/$id.svg share/metainfo/$id.metainfo.xml; do
    [[ -s $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done
# The extension for other tools, where docs/running.md says, loads into the sqlite3 shell.
ext=$(find "$prefix" -path '*/kordalin/kordalin_greek.so' | head -n 1)
[[ -n $ext ]] || { echo "not installed: lib/kordalin/kordalin_greek.so"; exit 1; }
[[ $(sqlite3 :memory: ".load ${ext%.so}" "SELECT 'ά' = 'Α' COLLATE GREEK") == 1 ]] ||
    { echo "the installed extension does not load"; exit 1; }
[[ -x $prefix/bin/kordalin ]] || { echo "bin/kordalin is not executable"; exit 1; }
grep -q '^Name\[el\]=' "$prefix/share/applications/$id.desktop"
grep -q '^Comment\[el\]=' "$prefix/share/applications/$id.desktop"
grep -q '^Categories=Office;' "$prefix/share/applications/$id.desktop"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# The program has no switch to quit by itself: it runs until its first window waits for the
# user, by which time the data folder is seeded; then it is stopped.
home=$work/home
mkdir -p "$home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/kordalin" >"$work/out.txt" 2>&1 &
pid=$!
data=$home/.local/share/Kordalin
for _ in $(seq 1 300); do
    if [[ -s $data/kordalin.mdb && -s $data/kordalinU.mdb ]]; then break; fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$work/out.txt"; exit 1; }
    sleep 0.1
done
cmp "$data/kordalin.mdb" "$prefix/share/kordalin/kordalin.mdb"
cmp "$data/kordalinU.mdb" "$prefix/share/kordalin/kordalinU.mdb"
echo "installed program seeded $data"
