#!/bin/sh
# The first start as a new user has it, with a fresh home and config folder and no settings file:
# the command line's answers without a window, New Book through the real dialogs, Ctrl+Q, a second
# start that finds the book, and a book named on the command line that opens without being
# remembered.
# Usage: first_start.sh <program> <book fixture titled "Chess Club">
set -eu
program=$1
fixture=$2

# The display number search starts at a number of this process's own: two xvfb-run -a started at
# the same moment would otherwise both take the first free one. -noreset keeps the display up when
# one start of the program has ended and the next is connecting.
if [ -z "${FOLKROLL_E2E_IN_XVFB:-}" ]; then
  FOLKROLL_E2E_IN_XVFB=1 exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24 -noreset" sh "$0" "$@"
fi
unset QT_QPA_PLATFORM

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$*"
  exit 1
}

export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$work/books"
cd "$work/books"
settings="$XDG_CONFIG_HOME/folkroll/Folkroll.ini"

. "$(dirname "$0")/windows.sh"

# The command line, answered without a display.
status=0
out=$(env -u DISPLAY "$program" --help) || status=$?
[ "$status" -eq 0 ] || fail "--help ended with status $status"
echo "$out" | grep -q '\[BOOK\]' || fail "--help does not show [BOOK]: $out"
out=$(env -u DISPLAY "$program" --version) || fail "--version failed"
echo "$out" | grep -q '^Folkroll [0-9]' || fail "--version printed: $out"
for wrong in --bogus missing.xml; do
  status=0
  err=$(env -u DISPLAY "$program" "$wrong" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "$wrong ended with status $status, not 2"
  echo "$err" | grep -q "^folkroll: " || fail "$wrong gave no message: $err"
done
[ ! -e "$settings" ] || fail "a failed command line wrote the settings"

# The first start: no book, an empty window.
"$program" &
pid=$!
wait_window '^Folkroll$' >/dev/null
keys_to '^Folkroll$' key ctrl+n
keys_to '^Save As$' type --delay 20 'mybook'
keys_to '^Save As$' key Return
keys_to '^Book Title$' key ctrl+a
keys_to '^Book Title$' type --delay 20 'My Book'
keys_to '^Book Title$' key Return
keys_to '^Folkroll:My Book$' key ctrl+q
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Ctrl+Q ended the program with status $status"
grep -q '<Remark>My Book</Remark>' mybook.xml || fail "the new book holds: $(cat mybook.xml)"
[ ! -e Folkroll.ini ] || fail "a settings file was written into the working folder"
grep -q "^FolkrollFile=$work/books/mybook.xml" "$settings" || fail "the settings hold: $(cat "$settings")"

# The next start finds the book.
"$program" &
pid=$!
wait_window '^Folkroll:My Book$' >/dev/null
kill -TERM "$pid"
wait "$pid" || fail "the second start did not end cleanly"
pid=

# A book named on the command line opens; the remembered one stays.
cp "$fixture" other.xml
remembered=$(cat "$settings")
"$program" other.xml &
pid=$!
wait_window '^Folkroll:Chess Club$' >/dev/null
# While the window has the book, a headless import leaves it alone.
printf 'BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ida Lock\r\nN:Lock;Ida;;;\r\nEND:VCARD\r\n' > ida.vcf
before=$(cat other.xml)
status=0
err=$(env -u DISPLAY "$program" --import-vcard ida.vcf other.xml 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "--import-vcard on an open book ended with status $status"
echo "$err" | grep -q "is open in another Folkroll window" || fail "--import-vcard said: $err"
[ "$(cat other.xml)" = "$before" ] || fail "--import-vcard changed a book open in a window"
kill -TERM "$pid"
wait "$pid" || fail "the program on other.xml did not end cleanly"
pid=
[ "$(cat "$settings")" = "$remembered" ] || fail "opening other.xml changed the settings"
echo "first start, New Book, Ctrl+Q, second start and a book on the command line all work"
