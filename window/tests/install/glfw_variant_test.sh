#!/bin/sh
# zyr on a GLFW without X11 (as Debian's Wayland build of GLFW is): configuring says so in one line
# and builds the platform without its X11 side, which then links and runs.
#   glfw_variant_test.sh ZYR_SOURCE_DIR USER_SOURCE_DIR C_COMPILER "CMAKE_ARGS" ["CFLAGS" "LDFLAGS"]
set -u
source=$1
user=$2
cc=$3
cmake_args=$4
cflags=${5:-}
ldflags=${6:-}
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
lost="a window destroyed by another program is not noticed and modifiers held before the window had the focus are not seen"

# A GLFW package whose library has no glfwGetX11Display (nor anything else: configuring links
# only the check).
fake=$work/glfw3
mkdir -p "$fake"
ar rc "$fake/libglfw_without_x11.a"
cat >"$fake/glfw3Config.cmake" <<'END'
add_library(glfw INTERFACE IMPORTED)
set_target_properties(glfw PROPERTIES INTERFACE_LINK_LIBRARIES "${CMAKE_CURRENT_LIST_DIR}/libglfw_without_x11.a")
END
cat >"$fake/glfw3ConfigVersion.cmake" <<'END'
set(PACKAGE_VERSION 3.3.8)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
END
# shellcheck disable=SC2086 # the arguments are words
cmake -S "$source" -B "$work/detect" $cmake_args -DBUILD_TESTING=OFF -DZYR_WAYLAND=OFF -Dglfw3_DIR="$fake" >"$work/detect.log" 2>&1 ||
    { cat "$work/detect.log" >&2; fail "configuring with a GLFW without X11"; }
[ "$(grep -c -F "$lost" "$work/detect.log")" -eq 1 ] || { cat "$work/detect.log" >&2; fail "no one line saying what is lost"; }
grep -q 'x11' "$work/detect/zyr-static.pc" && fail "zyr-static.pc still requires x11: $(cat "$work/detect/zyr-static.pc")"

# With the real GLFW, a build told that X11 is missing: zyr without its X11 side draws and ends.
# (Without the Wayland platform, whose libraries this hand-made link line leaves out.)
# shellcheck disable=SC2086
cmake -S "$source" -B "$work/none" $cmake_args -DBUILD_TESTING=OFF -DZYR_WAYLAND=OFF -DZYR_GLFW_HAS_X11=0 >"$work/none.log" 2>&1 ||
    { cat "$work/none.log" >&2; fail "configuring without the X11 side"; }
grep -q -F "$lost" "$work/none.log" || fail "no line saying what is lost"
cmake --build "$work/none" --target zyr >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "building zyr"; }
nm "$work/none/libzyr.a" | grep -q ' U XGetWindowAttributes' && fail "zyr without its X11 side still calls Xlib"
# shellcheck disable=SC2086
$cc -std=c11 $cflags -I"$source/include" "$user/zyr_user.c" $ldflags "$work/none/libzyr.a" -lglfw -lGL -lm \
    -o "$work/zyr_user" || fail "linking zyr without its X11 side"

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
display=$(timeout 30 head -n 1 "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"
out=$(DISPLAY=:$display timeout 60 "$work/zyr_user") || fail "zyr_user exited with status $?"
[ "$(echo "$out" | tail -n 1)" = "updates 3" ] || fail "zyr_user printed: $out"
echo "without X11 in GLFW: one line at configure time, and zyr builds, links and runs"
