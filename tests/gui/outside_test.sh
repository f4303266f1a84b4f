#!/bin/bash
# The main window driven from outside with xdotool, as a user would, on the display the
# caller provides (run_gui_tests.sh): Escape in an open menu keeps the program running;
# an edit followed by the open command asks about the unsaved change first; the GPS log
# window opens from the keyboard and closes on Escape; the batch window takes its shift
# mode from the keyboard and keeps it; a resize from outside below the
# minimum prints no toolkit warnings; a save after a batch run over the photo's folder
# keeps both the batch's date and the edit.
# usage: outside_test.sh BIN_DIR PHOTO
set -u
BIN=$1
PHOTO=$2
WORK=$(mktemp -d /tmp/tagmira-outside-XXXXXX)
PID=
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  import -window root "$WORK/failure.png" 2>/dev/null && cp "$WORK/failure.png" /tmp/tagmira-outside-failure.png
  exit 1
}

# A program folder of its own, so its settings file stays out of the build.
for f in tagmira libtagmira_core.so libtagmira_gui.so help.html; do cp "$BIN/$f" "$WORK/"; done
cp "$PHOTO" "$WORK/photo.jpg"
cp "$PHOTO" "$WORK/other.jpg"
chmod u+w "$WORK"/*.jpg
ORIGINAL=$(md5sum < "$WORK/photo.jpg")

# The visible window named exactly $1 ("" when there is none).
window_named() {
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return; }
  done
}
wait_window() {
  for _ in $(seq 50); do
    w=$(window_named "$1")
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
}
alive() { kill -0 "$PID" 2>/dev/null; }

(cd "$WORK" && exec ./tagmira photo.jpg) 2>"$WORK/stderr" &
PID=$!
MAIN=$(wait_window "Tagmira")
[ -n "$MAIN" ] || fail "the main window did not come up"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$MAIN")"

# Escape closes an open menu, not the program: the menu bar's first popup, then the
# window's context menu (a right click beside the picture).
xdotool mousemove $((X + 30)) $((Y + 10)) click 1
sleep 0.6
xdotool key Escape
sleep 0.8
alive || fail "Escape in the open file menu ended the program"
[ -n "$(window_named Tagmira)" ] || fail "the main window went with the menu"
xdotool mousemove $((X + 300)) $((Y + 250)) click 1
sleep 0.3
xdotool mousemove $((X + 300)) $((Y + 250)) click 3
sleep 0.6
xdotool key Escape
sleep 0.8
alive || fail "Escape in the context menu ended the program"

# An edit from the keyboard: the maker's row (the first entry), F2, a new text, then a
# click into the information box writes it.
xdotool mousemove $((X + 120)) $((Y + 320)) click 1
sleep 0.8
xdotool key F2
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 20 "Edited"
sleep 0.2
xdotool mousemove $((X + 400)) $((Y + 150)) click 1
sleep 0.6
[ -n "$(window_named 'Tagmira*')" ] || fail "the edit did not mark the window as changed"

# The open command with an unsaved change: the question comes first; Escape there is
# Cancel, which keeps the file and its change.
xdotool key alt+f
sleep 0.4
xdotool key o
QUESTION=$(wait_window "確認")
[ -n "$QUESTION" ] || fail "opening another file did not ask about the unsaved change"
xdotool key Escape
sleep 0.6
[ -z "$(window_named '確認')" ] || fail "Escape did not cancel the question"
[ -n "$(window_named 'Tagmira*')" ] || fail "cancelling the question lost the change mark"

# ツール → GPSログ from the keyboard opens the GPS log window; Escape closes it.
xdotool key alt+t
sleep 0.4
xdotool key g
GEO=$(wait_window "GPSログ")
[ -n "$GEO" ] || fail "ツール → GPSログ did not open the GPS log window"
xdotool key Escape
sleep 0.6
[ -z "$(window_named 'GPSログ')" ] || fail "Escape did not close the GPS log window"

# ツール → バッチ処理 from the keyboard; 日時をずらす by its mnemonic; Escape closes the
# window, which keeps the mode in the settings.
xdotool key alt+t
sleep 0.4
xdotool key b
[ -n "$(wait_window "バッチ処理")" ] || fail "ツール → バッチ処理 did not open the batch window"
xdotool key alt+h
sleep 0.4
xdotool key Escape
sleep 0.6
[ -z "$(window_named 'バッチ処理')" ] || fail "Escape did not close the batch window"
iconv -f CP932 -t UTF-8 "$WORK/Tagmira.ini" | tr -d '\r' | grep -qx "ずらす=1" || fail "the batch window did not keep its shift mode"
alive || fail "the program ended"
[ "$(md5sum < "$WORK/photo.jpg")" = "$ORIGINAL" ] || fail "the photo was written without being saved"

# Made smaller than its minimum from outside (there is no window manager to refuse it).
xdotool windowsize "$MAIN" 60 40
sleep 0.6
xdotool windowsize "$MAIN" 10 10
sleep 0.6
grep -q "Gtk-" "$WORK/stderr" && fail "toolkit warnings on a small resize: $(grep -m1 Gtk- "$WORK/stderr")"
xdotool windowsize "$MAIN" 700 650
sleep 0.6

# The batch job sets the shooting date of every photo of the folder while the edit is
# unsaved; the save then shows the photo's new data with the edit and asks; both end
# up in the file.
(cd "$WORK" && ./tagmira -bd "$WORK" --shot="2001:02:03 04:05:06" >/dev/null) || fail "the batch job failed"
xdotool key alt+f
sleep 0.4
xdotool key s
[ -n "$(wait_window "確認")" ] || fail "the save did not ask about the backup"
xdotool key Return
sleep 0.6
[ -n "$(wait_window "確認")" ] || fail "the save did not ask about the file changed on disk"
[ "$(exiftool -s3 -DateTimeOriginal "$WORK/photo.jpg")" = "2001:02:03 04:05:06" ] || fail "the question came after a write"
xdotool key Return
[ -n "$(wait_window "完了")" ] || fail "the save did not say it was done"
xdotool key Return
sleep 0.4
[ "$(exiftool -s3 -DateTimeOriginal "$WORK/photo.jpg")" = "2001:02:03 04:05:06" ] || fail "the save undid the batch date"
[ "$(exiftool -s3 -Make "$WORK/photo.jpg")" = "Edited" ] || fail "the edit was not saved"
[ -n "$(window_named Tagmira)" ] || fail "the caption still shows unsaved changes"
alive || fail "the program ended"
echo "PASS"
