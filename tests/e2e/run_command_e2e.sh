#!/usr/bin/env bash
# The README's run command, as a new user types it, in a terminal (tmux): it builds, makes the
# demo shop and starts the launcher, which hands over to KORVENTA's master menu.
set -euo pipefail
cd "$(dirname "$0")/../.."
sock="est-run-$$"
trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "./run.sh; echo EXITED \$?; sleep 60"
menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
for _ in $(seq 600); do
  screen=$(tmux -L "$sock" capture-pane -p -t t)
  echo "$screen" | grep -q "EXITED\|$menu" && break
  sleep 0.5
done
echo "$screen"
if ! echo "$screen" | grep -q "$menu"; then
  echo "FAIL: the run command did not bring up the master menu"
  exit 1
fi
# X on the master menu ends the suite.
tmux -L "$sock" send-keys -t t X
for _ in $(seq 50); do
  tmux -L "$sock" capture-pane -p -t t | grep -q "EXITED" && break
  sleep 0.1
done
if tmux -L "$sock" capture-pane -p -t t | grep -q "EXITED 0"; then
  echo "run command end-to-end check passed (the master menu came up and X ended the suite)"
else
  echo "FAIL: X on the master menu did not end the suite cleanly"
  exit 1
fi
