#!/bin/sh
# Starts the program on a book, write-protects the book file once the window shows it, then ends
# the program with SIGTERM as a session end does: nobody can answer, so the book, grown by showing
# its first address, must be written whole to a recovery file in the user's data folder, its path
# printed on standard error, and the protected book left byte for byte.
# Usage: failed_save_at_close.sh <program> <book fixture>
set -eu
program=$1
fixture=$2

if [ -z "${FOLKROLL_E2E_IN_XVFB:-}" ]; then
  FOLKROLL_E2E_IN_XVFB=1 exec xvfb-run -a sh "$0" "$@"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$work/books" "$HOME"
cp "$fixture" "$work/books/club.xml"
printf 'FolkrollFile=club.xml\r\n' > "$work/books/Folkroll.ini"
cd "$work/books"
"$program" 2> "$work/stderr" &
pid=$!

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

chmod 444 club.xml
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
  echo "the program ended with status $status after SIGTERM"
  exit 1
fi

if ! cmp -s "$fixture" club.xml; then
  echo "the write-protected book was changed"
  exit 1
fi
recovered=$(find "$XDG_DATA_HOME" -path '*/recovered/club-*.xml' -type f)
if [ "$(printf '%s\n' "$recovered" | grep -c .)" -ne 1 ]; then
  echo "expected one recovery file, found: $recovered"
  cat "$work/stderr"
  exit 1
fi
grep -q '<Remark>Chess Club</Remark>' "$recovered"
grep -q '<Town' "$recovered"
if ! grep -qF "$recovered" "$work/stderr" || ! grep -q 'Permission denied' "$work/stderr"; then
  echo "standard error does not name the recovery file and the reason:"
  cat "$work/stderr"
  exit 1
fi
echo "the book was written whole to $recovered"
