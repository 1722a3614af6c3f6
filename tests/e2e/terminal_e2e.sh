#!/usr/bin/env bash
# End-to-end checks of the real terminal console in tmux: drawing, CP437 frames, keys through
# the decoder with the function-key texts, the too-small-terminal message, and the launcher on
# the demo shop.
set -euo pipefail
bin=$(cd "${1:?usage: terminal_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/est-e2e-XXXXXX)
sock="est-e2e-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen ---"; tmux -L "$sock" capture-pane -p -t t 2>/dev/null || true; exit 1; }

wait_for() {  # wait_for TEXT: until the pane shows TEXT (5 s at most)
  for _ in $(seq 50); do
    tmux -L "$sock" capture-pane -p -t t | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

"$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null
cd "$work/shop"

# 1. The console check program at 80 x 25.
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "TERM=xterm-256color $bin/console_check; echo EXITED \$?; sleep 30"
wait_for "CONSOLE CHECK"
wait_for "Press keys, Esc ends"
wait_for "WORKSHEET PROGRAM: []"  # started without the launcher: an empty state
tmux -L "$sock" capture-pane -p -t t | head -1 | grep -qF "╔══" || fail "frame not drawn as box characters"
tmux -L "$sock" capture-pane -p -t t | sed -n 2p | grep -qF "Ä é ½ ░▒▓ █" || fail "CP437 characters not drawn"
# The colours as the terminal took them: bright cyan on blue, the blinking yellow on red that ends
# in the bottom-right corner, and nothing scrolled.
esc=$'\e'
tmux -L "$sock" capture-pane -e -p -t t | head -1 | grep -qF "${esc}[96m${esc}[44m╔══" || fail "frame not bright cyan on blue"
tmux -L "$sock" capture-pane -e -p -t t | sed -n 25p | grep -qF "${esc}[5m${esc}[93m${esc}[41mBLINK" ||
  fail "no blinking yellow on red in the corner: $(tmux -L "$sock" capture-pane -e -p -t t | sed -n 25p | cat -v)"
tmux -L "$sock" capture-pane -p -t t | sed -n 25p | grep -q "^STATUS LINE .*BLINK$" || fail "the last row moved"
tmux -L "$sock" send-keys -t t Up Down PageUp PageDown Home End IC DC
wait_for "Up Down PgUp PgDn Home End Ins Del"
tmux -L "$sock" send-keys -t t F1
wait_for "* Enter"
tmux -L "$sock" send-keys -t t F10 a BSpace
wait_for "F10 a Backspace"
tmux -L "$sock" send-keys -t t Escape
wait_for "EXITED 0"
tmux -L "$sock" kill-session -t t

# 2. A terminal smaller than 80 x 25 gets a clear message, and the screen once it is resized.
tmux -L "$sock" new-session -d -s t -x 60 -y 20 "TERM=xterm-256color $bin/console_check; echo EXITED \$?; sleep 30"
wait_for "80 x 25"
tmux -L "$sock" resize-window -t t -x 80 -y 25
wait_for "CONSOLE CHECK"
tmux -L "$sock" send-keys -t t Escape
wait_for "EXITED 0"
tmux -L "$sock" kill-session -t t

# 3. The launcher on the demo shop hands over to the worksheet program: its master menu, and X
#    ends the program.
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $work/shop; echo EXITED \$?; sleep 30"
wait_for "F U L L   P R O D U C T I O N   E S T I M A T I N G"
wait_for "1. Sheet Production Worksheet"
tmux -L "$sock" send-keys -t t X
wait_for "EXITED"
tmux -L "$sock" capture-pane -p -t t | grep -q "EXITED 0" || fail "the worksheet program did not end cleanly"
tmux -L "$sock" kill-session -t t

# 4. The launcher hands over to the worksheet program through exec and the hand-over file: with
#    item 3 of the path table naming a program that the workstation's own settings map to the
#    console check, the check starts with the launcher's state.
mkdir -p "$work/config/estsuite"
echo "program.CONCHECK = $bin/console_check" > "$work/config/estsuite/estsuite.cfg"
sed -i 's/^C:\\KORVENTA.EXE\r$/C:\\CONCHECK.EXE\r/' "$work/shop/drvespec.dat"
grep -q 'CONCHECK' "$work/shop/drvespec.dat" || fail "drvespec.dat was not changed"
tmux -L "$sock" new-session -d -s t -x 80 -y 25 \
  "XDG_CONFIG_HOME=$work/config $bin/estimate $work/shop; echo EXITED \$?; sleep 30"
wait_for "CONSOLE CHECK"
wait_for 'WORKSHEET PROGRAM: [C:\CONCHECK.EXE]'
tmux -L "$sock" send-keys -t t Escape
wait_for "EXITED 0"
tmux -L "$sock" kill-session -t t

# 5. The same mapping in the shop's own settings file is refused with a message: a file that every
#    workstation can write does not choose the programs that run.
rm "$work/config/estsuite/estsuite.cfg"
echo "program.CONCHECK = $bin/console_check" >> "$work/shop/estsuite.cfg"
tmux -L "$sock" new-session -d -s t -x 80 -y 25 \
  "XDG_CONFIG_HOME=$work/config $bin/estimate $work/shop; echo EXITED \$?; sleep 30"
wait_for 'sets "program.concheck": ignored'
wait_for "EXITED 0"
tmux -L "$sock" capture-pane -p -t t | grep -q "CONSOLE CHECK" && fail "the shop's settings started a program"

echo "terminal end-to-end checks passed"
