#!/bin/sh
# Installs the Debian packages among the arguments that are missing. Where that cannot be done
# (no apt, no sudo, a failed install), it names them and goes on: the build says what it lacks.
set -u
if command -v dpkg-query >/dev/null 2>&1; then
    missing=
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed' ||
            missing="$missing $package"
    done
else
    missing=" $*"
fi
[ -z "$missing" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "No apt-get here: make sure these (Debian names) or their equivalents are installed:$missing"
    exit 0
fi
sudo=
if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Not root and no sudo: install these as root:$missing"
        exit 0
    fi
    sudo=sudo
fi
echo "Installing:$missing"
# shellcheck disable=SC2086 # one word per package
if ! { $sudo apt-get update -q && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing; }; then
    echo "Could not install all of:$missing. Going on with what is there."
fi
exit 0
