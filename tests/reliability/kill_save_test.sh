#!/usr/bin/env bash
# Kills the real game with SIGKILL at random points while it saves, over and over, on one store
# file. After every kill: the store opens without being set aside, the life continues, and it is
# the last save the game finished or the one it was writing; the next start leaves no temporary
# file behind.
#
#   tests/reliability/kill_save_test.sh BUILD_DIR/streetlife [KILLS]   (default 200)
set -uo pipefail

game=$(realpath "$1")
kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/life/prefs.json"

# Each round saves the life again and again, money 1, 2, 3, ... above the round's base; the
# console answers every command on a line of its own as soon as it is done.
round_script() {
  local base=$1
  echo "call MenuController.ContinueGame"
  echo "frames 2"
  for ((i = 1; i <= 3000; ++i)); do
    echo "set GameController.MoneyValue $((base + i))"
    echo "event pause"
  done
}

check_script() {
  echo "call MenuController.ContinueGame"
  echo "frames 2"
  echo "prefs has SV.corrupt"
  echo "get GameController.MoneyValue"
  echo "call GameController.panelLevelMainMenu"
  echo "frames 1"
}

fail() {
  echo "kill test: $*" >&2
  ls -la "$work/life" >&2
  exit 1
}

previous=0  # the money of the life in the store before this round
saving=0    # kills that came once the round had saved at least once
for ((round = 1; round <= kills; ++round)); do
  base=$((round * 10000))
  round_script "$base" >"$work/round.txt"
  "$game" console --prefs "$store" --script "$work/round.txt" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  # Somewhere in the first ~150 ms: the start, the first saves, or the middle of one.
  sleep "0.$(printf '%03d' $((RANDOM % 150)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # The saves that finished: each "event pause" answered ok after its "set".
  done_saves=$(($(grep -c '^ok$' "$work/out.txt") / 2 - 1))
  ((done_saves < 0)) && done_saves=0
  ((done_saves > 0)) && saving=$((saving + 1))

  check_script >"$work/check.txt"
  "$game" console --prefs "$store" --script "$work/check.txt" >"$work/check-out.txt" 2>&1 ||
    fail "round $round: the checking run failed: $(cat "$work/check-out.txt")"
  mapfile -t answers <"$work/check-out.txt"
  [[ "${answers[2]:-}" == false ]] || fail "round $round: the save was set aside"
  money=${answers[3]:-}
  ls "$work/life" | grep -q 'corrupt' && fail "round $round: the store file was set aside"
  if ((done_saves == 0)); then
    expected="$previous or $((base + 1))"
    [[ "$money" == "$previous" || "$money" == "$((base + 1))" ]] ||
      fail "round $round: money $money, expected $expected"
  else
    last=$((base + done_saves))
    [[ "$money" == "$last" || "$money" == "$((last + 1))" ]] ||
      fail "round $round: $done_saves saves finished; money $money, expected $last or $((last + 1))"
  fi
  if ls "$work/life" | grep -q '\.tmp-'; then
    fail "round $round: a temporary file survived the next start"
  fi
  previous=$money
done
echo "kill test: $kills kills ($saving while saving again and again), every store read and every"
echo "life continued as the last save or the one being written; no temporary file survived"
