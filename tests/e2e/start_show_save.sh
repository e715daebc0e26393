#!/bin/sh
# Starts the program on a book named by its settings file, waits for its window to show the book's
# title, ends it with a signal (TERM unless given) and checks that the closing saved the book grown by showing its first
# address: the fields the book lacked are in the file now.
# Usage: start_show_save.sh <program> <book fixture> [TERM|INT]
set -eu
program=$1
fixture=$2
signal=${3:-TERM}

if [ -z "${FOLKROLL_E2E_IN_XVFB:-}" ]; then
  FOLKROLL_E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$0" "$@"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cp "$fixture" "$work/club.xml"
printf 'FolkrollFile=club.xml\r\n' > "$work/Folkroll.ini"
for field in Title Middle Birthday Position Town County State PostalCode Country Fax Email URL \
             Comment; do
  if grep -q "<$field" "$work/club.xml"; then
    echo "the fixture already holds $field"
    exit 1
  fi
done

cd "$work"
"$program" &
pid=$!

# Up to a minute for the window, checking ten times a second.
tries=0
until xdotool search --name '^Folkroll:Chess Club$' >/dev/null 2>&1; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its window showed the book"
    exit 1
  fi
  tries=$((tries + 1))
  if [ "$tries" -ge 600 ]; then
    echo "no window titled Folkroll:Chess Club"
    exit 1
  fi
  sleep 0.1
done

kill -"$signal" "$pid"
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
  echo "the program ended with status $status after SIG$signal"
  exit 1
fi

for field in Title Middle Birthday Position Town County State PostalCode Country Fax Email URL \
             Comment; do
  if ! grep -q "<$field" club.xml; then
    echo "the saved book lacks $field:"
    cat club.xml
    exit 1
  fi
done
grep -q '<Remark>Chess Club</Remark>' club.xml
grep -q '<Street>12 Elm Road</Street>' club.xml
echo "the book was saved with the shown address's fields"
