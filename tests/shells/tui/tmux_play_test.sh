#!/usr/bin/env bash
# Plays the real game in a tmux pane, reading the screen after every step:
#   1. in a "C" locale: a new life at 20, food from the bin, a panel closed with Esc (the meal
#      then the journal's last line on the main screen) and one with its own button, quit with q;
#   2. continue the saved life (the same name, age and health), the terminal made too small and
#      large again, a mouse click, food again, quit with Ctrl-C;
#   3. in English: continue, food again, end with SIGTERM;
#   4. continue, food again, then the terminal closes under the game (SIGHUP);
#   5. continue once more, then a crash (SIGSEGV);
#   6. at 80×24: a new life, every panel opens, a tall one scrolls (PgDn/PgUp), Esc closes it
#      even scrolled away from its close button, keys stay put across a purchase, the journal's
#      last line shows on the main screen, the odds open with their figures in columns, scroll
#      and close with Esc, and "Leave without saving" asks first;
#   7. in English: a life at its fated age continues into its end screen, whose summary is
#      shared to a file beside the save; then the saved life's code is exported and copied to a
#      file, the very code the console exports, and printed once the game has ended.
# After each run the pane says how the game ended and whether the terminal was given back in
# its normal mode.
#
#   tests/shells/tui/tmux_play_test.sh BUILD_DIR/streetlife
set -uo pipefail

game=$(realpath "$1")
export LANG=C.UTF-8 LC_ALL=C.UTF-8  # the script measures columns in characters
work=$(mktemp -d)
sock="streetlife-tui-test-$$"
tm() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  # A game still running saves as it ends: give it a moment before its folder goes.
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap cleanup EXIT

# The wrapper around each run: the game, then how it ended and the terminal's modes.
cat >"$work/run.sh" <<'EOF'
#!/bin/sh
trap : INT  # Ctrl-C is for the game; the wrapper lives on to report (the game still gets it)
"$@"
echo "EXIT=$?"
printf 'TTY:'; stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|isig)' | tr '\n' ' '; echo
exec sleep 600
EOF
chmod +x "$work/run.sh"

screen() { tm capture-pane -p -t game 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen
  echo "----------------"
  if [[ -f "$work/streetlife.log" ]]; then
    echo "---- game log ----"
    cat "$work/streetlife.log"
  fi
  exit 1
}
step() { echo "-- $*"; }

# Waits up to 15 s for a fixed text to appear (or, with wait_gone, to disappear).
wait_for() {
  local i
  for ((i = 0; i < 300; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "waited for \"$1\""
}
wait_gone() {
  local i
  for ((i = 0; i < 300; i++)); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "waited for \"$1\" to go"
}
# Waits for a line matching a regular expression; prints it.
wait_line() {
  local i line
  for ((i = 0; i < 300; i++)); do
    line=$(screen | grep -E -m1 -- "$1") && {
      echo "$line"
      return 0
    }
    sleep 0.05
  done
  fail "waited for a line like /$1/"
}

# Pages the top window with KEY (NPage or PPage) until TEXT is in sight, ten pages at most.
page_until() {
  local i
  for ((i = 0; i < 10; i++)); do
    screen | grep -qF -- "$2" && return 0
    tm send-keys -t game "$1"
    sleep 0.1
  done
}

# The key of the button "[k] LABEL", optionally on the line that also shows ROW_TEXT.
hint() {
  local label=$1 row=${2:-}
  screen | { if [[ -n $row ]]; then grep -F -- "$row"; else cat; fi; } |
    grep -oE "\[[0-9a-zA-Z]\] $label" | head -1 | cut -c2
}
press() {
  local k
  k=$(hint "$@")
  [[ -n $k ]] || fail "no key for \"$1\""
  tm send-keys -t game -l "$k"
}
# The game's process in the pane (the wrapper's child).
game_pid() { pgrep -P "$(tm display -p -t game '#{pane_pid}')" -x streetlife; }

start() { start_at 100 40 "$@"; }
start_at() {
  local w=$1 h=$2
  shift 2
  tm kill-session -t game >/dev/null 2>&1
  # The server ends with its last session: a new session must not meet it on its way out.
  local i
  for ((i = 0; i < 60; i++)); do tm list-sessions >/dev/null 2>&1 || break; sleep 0.05; done
  tm new-session -d -s game -x "$w" -y "$h" -e "HOME=$work" "$@" 2>/dev/null ||
    { sleep 0.5; tm new-session -d -s game -x "$w" -y "$h" -e "HOME=$work" "$@"; } ||
    fail "tmux would not start"
  tm set-option -t game status off >/dev/null
}
ended_cleanly() {
  wait_for "EXIT=$1"
  wait_for "TTY:"
  local tty
  tty=$(screen | grep -m1 '^TTY:')
  [[ $tty == *"-icanon"* || $tty == *"-echo"* || $tty == *"-isig"* ]] &&
    fail "the terminal was left in raw mode: $tty"
  [[ $tty == *icanon* ]] || fail "no terminal modes reported"
}
health() { wait_line "$1 .*%" | grep -oE '[0-9]+%'; }

prefs="$work/prefs.json"

step "run 1: a new life, in a C locale"
start env LC_ALL=C LANG=C "$work/run.sh" "$game" --prefs "$prefs" --lang ru
wait_for "Новая жизнь"
wait_for "[-] Продолжить"  # no save yet: continue is disabled
press "Новая жизнь"
wait_for "Начать жизнь"
name=$(wait_line 'Имя  ' | sed -E 's/.*Имя  ([^ │]+).*/\1/')
[[ -n $name ]] || fail "no proposed name"
press "◀" # the age slider: its key takes the focus
tm send-keys -t game Right Right
wait_for "Начать с возраста  20"
press "Начать жизнь"
wait_gone "Начать жизнь"
wait_for "Возраст  20 лет 0 дней"
wait_for "Имя  $name"
[[ $(health Здоровье) == 100% ]] || fail "a new life starts in full health"

step "run 1: food from the bin"
press "Еда и напитки"
wait_for "Объедки из мусорки"
press "Купить" "Объедки из мусорки"
for ((i = 0; i < 100; i++)); do [[ $(health Здоровье) != 100% ]] && break; sleep 0.05; done
health1=$(health Здоровье)
[[ $health1 != 100% ]] || fail "eating from the bin left health at 100%"

step "run 1: Esc closes the panel; the journal's last line is on the main screen"
tm send-keys -t game Escape
wait_gone "] Закрыть"
wait_for "Еда и напитки: Объедки из мусорки"

step "run 1: a panel's own close button closes it"
press "Работа"
wait_for "] Закрыть"
press "Закрыть"
wait_gone "] Закрыть"

step "run 1: q quits and saves"
tm send-keys -t game q
ended_cleanly 0
grep -q '"SV"' "$prefs" || fail "no saved life in $prefs"

step "run 2: continue the saved life"
start "$work/run.sh" "$game" --prefs "$prefs" --lang ru
wait_for "] Продолжить"
press "Продолжить"
wait_for "Возраст  20 лет 0 дней"
wait_for "Имя  $name"
[[ $(health Здоровье) == "$health1" ]] || fail "health was $health1 before quitting"

step "run 2: a terminal too small says how large it must be"
tm resize-window -t game -x 36 -y 10
wait_for "слишком мало"
tm resize-window -t game -x 100 -y 40
wait_for "Возраст  20 лет 0 дней"

step "run 2: a mouse click presses what it hits"
row=$(screen | grep -nF "] Еда и напитки" | head -1 | cut -d: -f1)
[[ -n $row ]] || fail "no food button"
line=$(screen | sed -n "${row}p")
before=${line%%Еда и напитки*}
col=${#before}
# An X10 mouse report (what tmux's default terminal type uses): press, then release.
printf -v report '\033[M %b%b\033[M#%b%b' "\\x$(printf %x $((33 + col)))" \
  "\\x$(printf %x $((32 + row)))" "\\x$(printf %x $((33 + col)))" "\\x$(printf %x $((32 + row)))"
tm send-keys -t game -l "$report"
wait_line "Объедки из мусорки.*\] Купить" >/dev/null
press "Купить" "Объедки из мусорки"
for ((i = 0; i < 100; i++)); do [[ $(health Здоровье) != "$health1" ]] && break; sleep 0.05; done
health2=$(health Здоровье)
[[ $health2 != "$health1" ]] || fail "eating again left health at $health1"

step "run 2: Ctrl-C quits and saves"
tm send-keys -t game C-c
ended_cleanly 0

step "run 3: continue, in English"
start "$work/run.sh" "$game" --prefs "$prefs" --lang en
wait_for "] Continue"
press "Continue"
wait_for "Age  20 years 0 days"
[[ $(health Health) == "$health2" ]] || fail "health was $health2 before Ctrl-C"
press "Food and drink"
wait_line "Leftovers from a bin.*\] Buy" >/dev/null
press "Buy" "Leftovers from a bin"
for ((i = 0; i < 100; i++)); do [[ $(health Health) != "$health2" ]] && break; sleep 0.05; done
health3=$(health Health)
[[ $health3 != "$health2" ]] || fail "eating again left health at $health2"

step "run 3: the journal opens in the terminal, the meal newest, under its day"
tm send-keys -t game Escape
wait_gone "] Close"
press "Journal"
wait_for "The life's journal"
wait_for "Food and drink: Leftovers from a bin"
wait_for "20 years 0 days"
tm send-keys -t game Escape
wait_gone "The life's journal"

step "run 3: SIGTERM ends the game the way quitting does"
pid=$(game_pid)
[[ -n $pid ]] || fail "no game process"
kill -TERM "$pid"
ended_cleanly 0

step "run 4: the life survived SIGTERM; food again, then the terminal closes under the game"
start "$work/run.sh" "$game" --prefs "$prefs" --lang en
wait_for "] Continue"
press "Continue"
wait_for "Age  20 years 0 days"
[[ $(health Health) == "$health3" ]] || fail "health was $health3 before SIGTERM"
press "Food and drink"
wait_line "Leftovers from a bin.*\] Buy" >/dev/null
press "Buy" "Leftovers from a bin"
for ((i = 0; i < 100; i++)); do [[ $(health Health) != "$health3" ]] && break; sleep 0.05; done
health4=$(health Health)
[[ $health4 != "$health3" ]] || fail "eating again left health at $health3"
pid=$(game_pid)
tm kill-session -t game  # the pane's terminal goes away: SIGHUP
for ((i = 0; i < 300; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the game outlived its terminal"

step "run 5: the life survived the terminal closing; a crash still gives the terminal back"
start "$work/run.sh" "$game" --prefs "$prefs" --lang en
wait_for "] Continue"
press "Continue"
wait_for "Age  20 years"
[[ $(health Health) == "$health4" ]] || fail "health was $health4 when the terminal closed"
pid=$(game_pid)
kill -SEGV "$pid"
wait_for "EXIT="
ended_cleanly ""

step "run 6: at 80×24, a new life; every panel opens below the header and Esc closes it"
start_at 80 24 "$work/run.sh" "$game" --memory-prefs --lang ru
wait_for "] Новая жизнь"
press "Новая жизнь"
wait_for "Начать жизнь"
press "Начать жизнь"
wait_gone "Начать жизнь"
# (Gambling opens from 300 respect; a new hero is told so.)
for panel in "Обменник" "Еда и напитки" "Здоровье" "Работа" "Транспорт" "Жильё" "Учёба" "Бизнес" \
  "Госуслуги"; do
  press "$panel"
  wait_for "] Закрыть"
  screen | grep -q "too small\|слишком мало" && fail "$panel did not fit at 80×24"
  [[ $(screen | head -1) == *"Бутылки"* ]] || fail "$panel covers the header"
  screen | grep -qE "Здоровье .*%" || fail "$panel covers the bars"
  tm send-keys -t game Escape
  wait_gone "] Закрыть"
done

step "run 6: the jobs panel scrolls, and Esc closes it scrolled away from its close button"
press "Работа"
wait_for "] Закрыть"
wait_for "▼"
tm send-keys -t game NPage
wait_gone "] Закрыть"
wait_for "▲"
page_until NPage "Теневой магнат"
wait_for "Теневой магнат"
page_until PPage "] Закрыть"
wait_for "] Закрыть"
tm send-keys -t game NPage
wait_gone "] Закрыть"
tm send-keys -t game Escape
wait_gone "] Работать"

step "run 6: keys stay put across a purchase"
press "Работа"
wait_for "Разгружать вагоны"
press "Работать" "Разгружать вагоны"
wait_line "Рубли  [1-9][0-9]*" >/dev/null
tm send-keys -t game Escape
wait_gone "] Работать"
wait_for "Работа: Разгружать вагоны"  # the journal's last line, on the main screen at 80×24
press "Жильё"
wait_for "Палатка"
tent=$(hint "Купить" "Палатка")
flat=$(hint "Купить" "Квартира (")
[[ -n $tent && -n $flat ]] || fail "no keys for the tent and the flat"
press "Купить" "Коробка"
wait_line "Коробка.*\[-\]" >/dev/null
[[ $(hint "Купить" "Палатка") == "$tent" ]] || fail "the tent's key moved from $tent"
[[ $(hint "Купить" "Квартира (") == "$flat" ]] || fail "the flat's key moved from $flat"
tm send-keys -t game Escape
wait_gone "Палатка"

step "run 6: the odds open from the food panel, their figures in columns; they scroll, Esc closes them"
press "Еда и напитки"
wait_for "] Закрыть"
page_until NPage "] Шансы"
press "Шансы"
wait_for "Честные шансы"
wait_for "×3"
# Every symbol's chance ends in one column, and no ": " is left between the cells.
# (The first "%" after the symbol: the food panel's texts show beside the window.)
ends=$(screen | grep -F "×3" | while IFS= read -r line; do
  pre=${line%%×3*} rest=${line#*×3}
  rest=${rest%%\%*}
  echo $((${#pre} + ${#rest}))
done | sort -u)
[[ $(wc -l <<<"$ends") == 1 && $(screen | grep -cF "×3") -ge 5 ]] ||
  fail "the slot's chances are not in one column: $ends"
screen | grep -F "×3" | grep -qF "×3:" && fail "the odds still read as sentences"
wait_for "▼"
tm send-keys -t game NPage
wait_for "▲"
wait_gone "Честные шансы"  # scrolled away
tm send-keys -t game Escape
wait_gone "×3"
wait_for "] Закрыть"  # the food panel under it
tm send-keys -t game Escape
wait_gone "] Закрыть"

step "run 6: \"Leave without saving\" asks first; Esc backs out, the answer leaves"
press "Выйти без сохранения"
wait_for "Выйти без сохранения?"
tm send-keys -t game Escape
wait_gone "Выйти без сохранения?"
wait_for "] Работа"
press "Выйти без сохранения"
wait_for "Выйти без сохранения?"
press "Выйти без сохранения" "Отмена"
wait_for "] Новая жизнь"
wait_for "[-] Удалить сохранение"  # nothing was saved: nothing to delete
tm send-keys -t game q
ended_cleanly 0

step "run 7: a life that ends shares its summary to a file beside the save"
ending="$work/ending/prefs.json"
mkdir -p "$work/ending"
printf '%s\n' "call MenuController.StartNewGame" "frames 2" "press #btnStartLife" \
  "set GameController.dayToDie 19" "set GameController._year 19" "press #btnSaveAndLeave" \
  "frames 1" >"$work/ending.txt"
"$game" console --prefs "$ending" --lang en --seed 1 --script "$work/ending.txt" >/dev/null ||
  fail "the console could not save a life at its fated age"
start "$work/run.sh" "$game" --prefs "$ending" --lang en
wait_for "] Continue"
press "Continue"
wait_for "Share the summary"
wait_for "Life code: "
press "Share the summary"
wait_for "The summary was written to"
summary=$(ls "$work/ending"/summary-*.txt 2>/dev/null | head -1)
[[ -n $summary ]] || fail "no summary file beside the save"
screen | tr -d '\n' | grep -qF "$(basename "$summary")" || fail "the screen does not name $summary"
grep -qF "The life in sum" "$summary" || fail "the summary file holds: $(head -c 300 "$summary")"
grep -qF "Life code: " "$summary" || fail "the summary file has no life code"

tm send-keys -t game q
ended_cleanly 0

step "run 7: the saved life's code, exported and copied to a file"
printf '%s\n' "call MenuController.StartNewGame" "frames 2" "press #btnStartLife" \
  "press #btnSaveAndLeave" "frames 1" >"$work/life.txt"
"$game" console --prefs "$work/ending/life.json" --lang en --seed 1 --script "$work/life.txt" \
  >/dev/null || fail "the console could not save a life"
printf 'export\n' >"$work/export.txt"
code=$("$game" console --prefs "$work/ending/life.json" --script "$work/export.txt" | tr -d '"')
[[ $code == SL2.* ]] || fail "the console exported \"${code:0:60}\""
start "$work/run.sh" "$game" --prefs "$work/ending/life.json" --lang en
wait_for "] Move a life"
press "Move a life"
wait_for "] Export"
press "Export"
wait_for "This is your life's code."
press "Copy"
wait_for "The code is written to"
copied=$(ls "$work/ending"/life-code-*.txt 2>/dev/null | head -1)
[[ -n $copied ]] || fail "no life-code file beside the save"
[[ $(cat "$copied") == "$code" ]] || fail "the file holds \"$(head -c 60 "$copied")\", not the console's code"
tm send-keys -t game q
ended_cleanly 0
# Once the screen is given back, what was written is printed where it can be copied.
tm capture-pane -p -J -t game | grep -qF "streetlife: written to $copied:" ||
  fail "the file's path is not printed after the game"
tm capture-pane -p -J -t game | grep -qxF "$code" || fail "the code is not printed after the game"

echo "tmux play test: ok"
