#!/bin/sh
# Starts velmo on the user's display. Without one, runs it on a private virtual display for a
# bounded number of frames and saves a screenshot next to the program instead.
set -u
program=$1
shift
frames=${1:-}

if xdpyinfo >/dev/null 2>&1; then
    exec "$program" $frames
fi

# Without a screen nobody can quit it, so the run is always bounded.
case $frames in
'' | *[!0-9]* | 0) frames=1000 ;;
esac
shot=$(dirname "$program")/velmo.png
echo "No display: running $frames frames on a virtual display (Xvfb) and saving a screenshot."
fdfile=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fdfile" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
done
DISPLAY=:$(cat "$fdfile")
export DISPLAY

"$program" "$frames" &
velmo=$!
window=$(timeout 20 xdotool search --sync --name '^Velmo 1 - ' | head -n 1)
sleep 0.3
if [ -n "$window" ] && xwd -id "$window" -silent | convert xwd:- png:"$shot" 2>/dev/null; then
    echo "Screenshot of window \"$(xdotool getwindowname "$window")\" saved to $shot"
else
    echo "The window closed before a screenshot could be taken." >&2
fi
wait $velmo
status=$?
echo "velmo exited with status $status"
exit $status
