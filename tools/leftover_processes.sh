#!/usr/bin/env bash
# Usage: tools/leftover_processes.sh MARK
#
# Fails, naming them, when processes that a test run started are still running once the run
# is over. tools/test.sh gives ctest the variable ZQ_TEST_RUN=MARK, and every process a test
# starts inherits it, whatever the process is (an Xvfb, the player, a copy of the test).
# Only this run's mark counts: an Xvfb of the desktop, another checkout's tests or an earlier
# run carry another mark or none. The leftovers are ended afterwards, so that a failed run
# does not weigh on the next one.
set -euo pipefail
mark="ZQ_TEST_RUN=${1:?usage: $0 MARK}"

# The pids whose environment holds the mark (unreadable entries belong to others: skipped).
marked() {
    grep -lzxF -- "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

# A test's children end when the test does, but a server needs a moment to shut down.
for _ in $(seq 50); do
    leftovers="$(marked)"
    [[ -z "$leftovers" ]] && exit 0
    sleep 0.1
done

echo "The tests left these processes behind:" >&2
for pid in $leftovers; do
    ps -o pid=,ppid=,etime=,args= -p "$pid" >&2 || true
done
for pid in $leftovers; do
    # Checked again just before: the pid must still be the one this run left.
    if grep -qzxF -- "$mark" "/proc/$pid/environ" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
done
exit 1
