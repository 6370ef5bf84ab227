#!/bin/sh
# Makes the Wine prefix that every Wine test copies (CTest's fixture runs it once, before them):
#     make_wine_prefix.sh FOLDER WINE64
# The server is waited for, so that the registry is on disk before anything copies it.
set -e
folder=$1
wine64=$2
rm -rf "$folder" "$folder.tmp"
mkdir -p "$folder.tmp"
# Wine keeps its server's folder in the temporary folder: this one goes when the script ends.
trap 'rm -rf "$folder.tmp"' EXIT
export WINEPREFIX="$folder" WINEDEBUG=-all TMPDIR="$folder.tmp"
timeout 150 env -u DISPLAY "$wine64" wineboot -i >/dev/null 2>&1
timeout 20 "$(dirname "$wine64")/wineserver" -w
test -f "$folder/system.reg"
