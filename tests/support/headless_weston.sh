# Sourced by the tests' shell scripts, which define fail: a private headless weston, as a
# Wayland desktop without a screen.
#   start_headless_weston RUNTIME_DIR SOCKET LOG SECONDS
# Starts weston on RUNTIME_DIR/SOCKET for at most SECONDS, its output in LOG, and sets compositor
# to its process, for the caller's EXIT trap to end. Fails with weston's log when the socket has
# not come within 10 s.
start_headless_weston() {
    XDG_RUNTIME_DIR=$1 timeout "$4" weston --backend=headless-backend.so --use-pixman --idle-time=0 \
        --socket="$2" >"$3" 2>&1 &
    compositor=$!
    for _ in $(seq 100); do
        [ -S "$1/$2" ] && return 0
        sleep 0.1
    done
    fail "weston did not start: $(cat "$3")"
}
