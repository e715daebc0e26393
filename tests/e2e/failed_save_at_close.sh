#!/bin/sh
# Closing with a book that cannot be saved, as a user and as a session end meet it. The program
# starts on a book, which showing its first address has grown, and the book file is then made
# read-only.
# - quit: Ctrl+Q shows the save's error, then asks "Close without saving?"; No keeps the window
#   open and the book byte for byte; once the file is writable again, Ctrl+Q saves and closes.
# - term: SIGTERM, with nobody to answer, writes the whole book to a recovery file in the user's
#   data folder, names it on standard error and leaves the protected book byte for byte.
# Usage: failed_save_at_close.sh <program> <book fixture titled "Chess Club"> quit|term
set -eu
program=$1
fixture=$2
mode=$3

if [ -z "${FOLKROLL_E2E_IN_XVFB:-}" ]; then
  FOLKROLL_E2E_IN_XVFB=1 exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24 -noreset" sh "$0" "$@"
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
fail() {
  echo "$*"
  [ -f "$work/stderr" ] && cat "$work/stderr"
  exit 1
}

. "$(dirname "$0")/windows.sh"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$work/books" "$HOME"
cp "$fixture" "$work/books/club.xml"
printf 'FolkrollFile=club.xml\r\n' > "$work/books/Folkroll.ini"
cd "$work/books"
"$program" 2> "$work/stderr" &
pid=$!

wait_window '^Folkroll:Chess Club$' >/dev/null
chmod 444 club.xml

case "$mode" in
quit)
  keys_to '^Folkroll:Chess Club$' key ctrl+q
  # The error box, then the question; Return takes each box's default: OK, then No.
  keys_to '^Folkroll$' key Return
  keys_to '^Confirm$' key Return
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "No at \"Close without saving?\" did not keep the window"
  wait_window '^Folkroll:Chess Club$' >/dev/null
  cmp -s "$fixture" club.xml || fail "the write-protected book was changed"

  chmod 644 club.xml
  keys_to '^Folkroll:Chess Club$' key ctrl+q
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status after Ctrl+Q"
  grep -q '<Town' club.xml || fail "the book was not saved at the second Ctrl+Q"
  echo "No kept the window; the book was saved once it could be"
  ;;
term)
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status after SIGTERM"
  cmp -s "$fixture" club.xml || fail "the write-protected book was changed"
  recovered=$(find "$XDG_DATA_HOME" -path '*/recovered/club-*.xml' -type f)
  [ "$(printf '%s\n' "$recovered" | grep -c .)" -eq 1 ] ||
    fail "expected one recovery file, found: $recovered"
  grep -q '<Remark>Chess Club</Remark>' "$recovered" || fail "the recovery file lacks the title"
  grep -q '<Town' "$recovered" || fail "the recovery file lacks the grown fields"
  grep -qF "$recovered" "$work/stderr" || fail "standard error does not name the recovery file"
  grep -q 'Permission denied' "$work/stderr" || fail "standard error does not give the reason"
  echo "the book was written whole to $recovered"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
