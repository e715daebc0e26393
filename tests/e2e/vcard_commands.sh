#!/bin/sh
# The headless vCard commands of the built program, run with no display at all:
#   vcard_commands.sh <folkroll> <book fixture> <cards fixture>
set -eu
folkroll=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$2" "$work/book.xml"
cp "$3" "$work/cards.vcf"

# Export to standard output, 4.0 and 3.0; the persons get UIDs, kept in the book.
"$folkroll" --export-vcard - "$work/book.xml" >"$work/out4.vcf" || fail "export to stdout"
head -n 2 "$work/out4.vcf" | tr -d '\r' | grep -qx 'VERSION:4.0' || fail "4.0 header"
grep -q 'UID=' "$work/book.xml" || fail "UIDs kept in the book"
"$folkroll" --export-vcard "$work/out3.vcf" "$work/book.xml" --vcard-version 3.0 || fail "export 3.0"
head -n 2 "$work/out3.vcf" | tr -d '\r' | grep -qx 'VERSION:3.0' || fail "3.0 header"
sed 's/^VERSION:3.0/VERSION:4.0/' "$work/out3.vcf" | cmp -s - "$work/out4.vcf" || fail "same cards"

# Import: new persons, then the same file only updates.
"$folkroll" --import-vcard "$work/cards.vcf" "$work/book.xml" 2>"$work/err" || fail "import"
grep -q 'Imported 4 persons: 4 new, 0 updated.' "$work/err" || fail "summary: $(cat "$work/err")"
"$folkroll" --import-vcard "$work/out4.vcf" "$work/book.xml" 2>"$work/err" || fail "reimport"
grep -q ': 0 new, ' "$work/err" || fail "reimport summary: $(cat "$work/err")"

# A refused file: status 1, the line named, the book byte for byte as it was.
cp "$work/book.xml" "$work/before.xml"
printf 'BEGIN:VCARD\r\nVERSION:4.0\r\nFN Bo\r\nEND:VCARD\r\n' >"$work/bad.vcf"
if "$folkroll" --import-vcard "$work/bad.vcf" "$work/book.xml" 2>"$work/err"; then
  fail "a bad file was accepted"
fi
grep -q 'Line 3: a line without a colon' "$work/err" || fail "message: $(cat "$work/err")"
cmp -s "$work/book.xml" "$work/before.xml" || fail "the book changed"

# A book that cannot be read: status 1 and a message.
if "$folkroll" --export-vcard - "$work/missing.xml" >/dev/null 2>"$work/err"; then
  fail "a missing book was exported"
fi
grep -q 'Error occurred loading' "$work/err" || fail "missing book message: $(cat "$work/err")"
echo "vCard commands: all good"
