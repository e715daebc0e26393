# Shell functions the end-to-end scripts share for finding the program's windows and typing into
# them. The script sets pid to the running program's process (or leaves it empty) and defines fail.

# Waits up to a minute for a shown window whose title matches the pattern; prints its id.
wait_window() {
  tries=0
  until xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then fail "the program ended before a window $1"; fi
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "no window titled $1"
    sleep 0.1
  done
}

# Runs an xdotool command (key, type) on the window with the given title, once it has the keyboard.
keys_to() {
  window=$(wait_window "$1")
  xdotool windowfocus --sync "$window"
  sleep 0.3
  shift
  xdotool "$@"
}
