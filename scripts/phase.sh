# Sourced by the scripts. phase <name> <command> [<argument>...] runs the
# command (a shell function too) and then prints how long it took under the
# name given, so that the slow phase of a run shows in every CI log; it
# returns the command's status.
phase() {
  local name=$1 started took status=0
  shift
  started=$(date +%s)
  "$@" || status=$?
  took=$(($(date +%s) - started))
  printf '== %s: %d min %02d s%s\n' "$name" $((took / 60)) $((took % 60)) \
    "$([ "$status" -eq 0 ] || echo ", failed ($status)")"
  return "$status"
}
