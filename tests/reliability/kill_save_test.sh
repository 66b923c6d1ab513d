#!/usr/bin/env bash
# Kills the real game with SIGKILL at random points while it saves, over and over, on one store
# file. After every kill: the store opens without being set aside, the life continues with the
# seed written beside it, and it is the last save the game finished or the one it was writing;
# the next start leaves no temporary file behind.
#
#   tests/reliability/kill_save_test.sh BUILD_DIR/streetlife [KILLS]   (default 200)
#
# "event pause" answers ok once the game has handled the pause, whether or not the store took
# the save: a save the system refuses (a full disk) is told in the status box and the debug log,
# not in that answer. So each pause is followed by "log", and a save counts as finished only
# when its log says nothing of a save that failed; refused saves are counted and shown.
set -uo pipefail

game=$(realpath "$1")
kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store="$work/life/prefs.json"
not_saved="the life was not saved"

# Each round saves the life again and again, money 1, 2, 3, ... above the round's base; the
# console answers every command on a line of its own as soon as it is done.
round_script() {
  local base=$1
  echo "call MenuController.ContinueGame"
  echo "frames 2"
  for ((i = 1; i <= 3000; ++i)); do
    echo "set GameController.MoneyValue $((base + i))"
    echo "event pause"
    echo "log"
  done
}

check_script() {
  echo "call MenuController.ContinueGame"
  echo "frames 2"
  echo "prefs has SV.corrupt"
  echo "prefs has SV.seed.corrupt"
  echo "get GameController.MoneyValue"
  echo "log"
  echo "call GameController.panelLevelMainMenu"
  echo "frames 1"
}

fail() {
  echo "kill test: $*" >&2
  ls -la "$work/life" >&2 2>/dev/null
  echo "the killed run's last answers:" >&2
  tail -n 3 "$work/out.txt" | cut -c1-300 >&2
  echo "its standard error:" >&2
  tail -n 5 "$work/err.txt" | cut -c1-300 >&2
  echo "the checking run's log: ${answers[5]:-}" | cut -c1-600 >&2
  exit 1
}

previous=0      # the money of the life in the store before this round
saving=0        # kills that came once the round had finished at least one save
refused=0       # saves the store did not take (the game said so)
first_refusal=""
for ((round = 1; round <= kills; ++round)); do
  base=$((round * 10000))
  round_script "$base" >"$work/round.txt"
  "$game" console --prefs "$store" --script "$work/round.txt" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  # Somewhere in the first ~150 ms: the start, the first saves, or the middle of one.
  sleep "0.$(printf '%03d' $((RANDOM % 150)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  # What the killed run answered; a line cut off by the kill is no answer.
  mapfile -t said <"$work/out.txt"
  [[ -n "$(tail -c 1 "$work/out.txt")" ]] && unset 'said[-1]'
  tried=0     # the last save whose money was set
  finished=0  # the last save the game finished and did not report as failed
  if [[ "${said[0]:-}" == ok && "${said[1]:-}" == ok ]]; then
    for ((i = 1; i <= 3000; ++i)); do
      at=$((2 + 3 * (i - 1)))
      [[ "${said[at]:-}" == ok ]] || break
      tried=$i
      [[ "${said[at + 1]:-}" == ok && -n "${said[at + 2]+set}" ]] || break
      if [[ "${said[at + 2]}" == *"$not_saved"* ]]; then
        refused=$((refused + 1))
        [[ -z "$first_refusal" ]] && first_refusal=${said[at + 2]:0:300}
      else
        finished=$i
      fi
    done
  fi
  ((finished > 0)) && saving=$((saving + 1))

  check_script >"$work/check.txt"
  "$game" console --prefs "$store" --script "$work/check.txt" >"$work/check-out.txt" 2>&1 ||
    fail "round $round: the checking run failed: $(cut -c1-600 "$work/check-out.txt")"
  mapfile -t answers <"$work/check-out.txt"
  [[ "${answers[2]:-}" == false ]] || fail "round $round: the save was set aside"
  [[ "${answers[3]:-}" == false ]] || fail "round $round: the life's seed was set aside"
  money=${answers[4]:-}
  ls "$work/life" 2>/dev/null | grep -q corrupt && fail "round $round: the store file was set aside"
  # The store holds the last finished save (the previous round's when none finished), or one
  # the round went on to: the one being written when the kill came, or one the store refused.
  last=$previous
  ((finished > 0)) && last=$((base + finished))
  held=false
  if [[ "$money" == "$last" ]]; then
    held=true
  elif [[ "$money" =~ ^[0-9]+$ ]] && ((money > base + finished && money <= base + tried)); then
    held=true
  fi
  if [[ $held == false ]]; then
    expected="$last"
    ((tried > finished)) && expected="$last, or $((base + finished + 1))..$((base + tried))"
    fail "round $round: $finished saves finished, $tried begun; money $money, expected $expected"
  fi
  if ls "$work/life" 2>/dev/null | grep -q '\.tmp-'; then
    fail "round $round: a temporary file survived the next start"
  fi
  previous=$money
done
if ((saving == 0)); then
  echo "kill test: no round finished a save${first_refusal:+ (the game said: $first_refusal)}" >&2
  exit 1
fi
echo "kill test: $kills kills ($saving while saving again and again), every store read and every"
echo "life continued, with its seed, as the last save or the one being written; no temporary"
echo "file survived"
if ((refused > 0)); then
  echo "kill test: $refused saves were refused by the store (the game said so), e.g. $first_refusal"
fi
