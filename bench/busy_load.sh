# A load for the "under load" figures (sourced, not run): busy loops in a session of
# their own, as another user's build on a shared machine is.
#
#   start_load [COUNT]   starts COUNT busy loops (default: one per core)
#   stop_load            ends them (also on exit, once start_load has run)
#
# The loops are plain shell `while :` at normal priority under one `setsid`, so that
# the scheduler sees another session's work (each session gets its share of the
# cores); they are ended by the id of that session's process group, nothing else.

start_load() {
  load_count=${1:-$(nproc)}
  setsid sh -c 'i=0
    while [ "$i" -lt "$1" ]; do sh -c "while :; do :; done" & i=$((i + 1)); done
    wait' load "$load_count" &
  load_group=$!
  trap 'stop_load; rm -rf "${work:-/nonexistent}"' EXIT INT TERM
  # Let the loops start and spread before anything is timed.
  sleep 1
}

stop_load() {
  if [ -n "${load_group:-}" ]; then
    kill -TERM "-$load_group" 2>/dev/null || true
    wait "$load_group" 2>/dev/null || true
  fi
  load_group=""
}

# The load average and the runnable count now, for the figures' notes.
load_now() { awk '{ print "load " $1 ", " $4 " runnable" }' /proc/loadavg; }
