#!/usr/bin/env bash
# AutoPress through the real executables in a terminal (tmux) on the demo shop: A1 "A" on a new
# quotation, Q hands over to VASKEROD, the warning box, the press list (the web press and the
# copier excluded), the job specifications, the prices of the other presses, press 3 chosen;
# back at the worksheet the press is set up and Q prices it.
set -euo pipefail
bin=$(cd "${1:?usage: autopress_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/est-autopress-XXXXXX)
sock="est-autopress-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen ---"; tmux -L "$sock" capture-pane -p -t t 2>/dev/null || true; exit 1; }
screen() { tmux -L "$sock" capture-pane -p -t t; }

wait_for() {  # wait_for TEXT: until the pane shows TEXT (10 s at most)
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}
keys() { tmux -L "$sock" send-keys -t t "$@"; }
key_alone() { keys "$1"; sleep 0.3; }

menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
prompt="ESC=Menu    Enter Command or Letter/Number:"

"$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $work/shop; echo EXITED \$?; sleep 60"

wait_for "$menu"
key_alone E
wait_for "$menu"
key_alone 1
wait_for "M O D E    S E L E C T I O N S"
key_alone 4
# The customer box asks for an account; ESC leaves the quotation without a customer.
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "Description of Job"
keys "FLYER"
sleep 0.3
key_alone Escape
wait_for "$prompt"

# A1 "A" is AutoPress; the stock in B1 has a parent sheet every press takes.
keys B1 Enter
wait_for "ESC=Menu"
keys 0007/ Enter
sleep 0.2
key_alone Q
wait_for "$prompt"
keys A1 Enter
sleep 0.3
keys A Enter
sleep 0.2
key_alone Q
wait_for "PRS#= AUTOPRES"
wait_for "$prompt"
keys Q Enter
wait_for "WARNING:  Sheet Mode Only"
key_alone x
wait_for "Press Description     Exc"
wait_for "HEIDEL SM74 4C"
# Presses 5 and 6 excluded, End completes the marks.
for k in Down Down Down Down X Down X; do keys "$k"; sleep 0.1; done
key_alone End
wait_for "Job Specifications"
for k in 4 Enter 0 Enter N Enter Y Enter N; do keys "$k"; sleep 0.1; done
key_alone End
wait_for "AUTO PRESS SELECTION"
wait_for "Enter Press Desired: __"
screen | grep -q "  3 HEIDEL SM .*\\\$[0-9]*\\.[0-9][0-9] *║" || fail "press 3 has no prices"
screen | grep -q "  5 DIDDE" && fail "the excluded web press was priced"
keys 3 Enter
# Back at the worksheet with press 3 set up for the job.
wait_for "PRS#= HEIDEL SM"
wait_for "$prompt"
screen | grep -qF "RUNS= 1" || fail "four colours on the four-colour press do not run in one pass"
keys Q Enter
wait_for "PRICING STRUCTURE"
screen | grep -q 'PRICE: *\$[0-9]' || fail "press 3 was not priced on the worksheet"

keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
echo "AutoPress end-to-end check passed"
