#!/bin/sh
# Installs the built program into a scratch prefix and checks every file a desktop reads: the
# program runs from there, the desktop entry, the AppStream description and the book file type
# pass their validators, the icons are where the entry's Icon= finds them.
# Usage: install_check.sh <cmake> <build folder>
set -eu
cmake=$1
build=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "$*"
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

id=org.folkroll.Folkroll
share=$prefix/share
for file in bin/folkroll share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
            share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done

# The installed program answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/folkroll" --version) ||
  fail "the installed program failed on --version"
case $version in
  "Folkroll "[0-9]*) ;;
  *) fail "unexpected version text: $version" ;;
esac

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejected the desktop entry"
grep -qx 'Exec=folkroll %f' "$desktop" || fail "the desktop entry does not start folkroll %f"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -q '^Categories=.*Office;.*ContactManagement;' "$desktop" || fail "categories missing"
grep -q '^MimeType=.*application/x-folkroll+xml;' "$desktop" ||
  fail "the desktop entry does not open book files"

appstream-util validate-relax --nonet "$share/metainfo/$id.metainfo.xml" ||
  fail "appstream-util rejected the metainfo file"

# The PNGs are the sizes their folders promise; the SVG is well-formed.
for size in 48 256; do
  head=$(od -An -tx1 -j16 -N8 "$share/icons/hicolor/${size}x${size}/apps/$id.png" | tr -d ' \n')
  [ "$head" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size} px icon is not ${size} px"
done
xmllint --noout "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon is not XML"

# The book file type: valid, compiled by update-mime-database, recognised by the root element.
xmllint --noout "$share/mime/packages/$id.xml" || fail "the MIME file is not XML"
update-mime-database "$share/mime" || fail "update-mime-database rejected the MIME file"
[ -f "$share/mime/application/x-folkroll+xml.xml" ] || fail "no application/x-folkroll+xml type"
grep -q '^ Folkroll application/x-folkroll+xml$' "$share/mime/XMLnamespaces" ||
  fail "book files are not recognised by their root element Folkroll"

echo "installed and validated in $prefix"
