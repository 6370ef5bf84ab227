# The steps of the install tests, sourced by each after it has made its folder, work: fail ends the
# test with its reason; logged runs a step with its output in a log that is shown, its last lines,
# only when the step fails.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
logged() {
    what=$1
    shift
    "$@" >"$work/step.log" 2>&1 || {
        tail -n 60 "$work/step.log" >&2
        fail "$what"
    }
}
