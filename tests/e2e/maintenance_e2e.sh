#!/usr/bin/env bash
# File maintenance of the installed suite in a terminal (tmux) on the demo shop: master menu 5
# refuses four letters of the password and starts the file-maintenance program with PRESSMAN; the
# worksheet's ST opens inventory modifications behind the password, a cost of 45 posted for the
# ivory bond (paper 28) is what the stock panel shows, and the calculation counts its 8000 sheets
# on hand; the Stock Manager, from the Tools menu behind the password, depletes 2500 sheets, and
# the next calculation has 5500 on hand.
set -euo pipefail
bin=$(cd "${1:?usage: maintenance_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/est-maintenance-XXXXXX)
sock="est-maintenance-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen ---"; tmux -L "$sock" capture-pane -p -t t 2>/dev/null || true; exit 1; }
screen() { tmux -L "$sock" capture-pane -p -t t; }

wait_for() {  # wait_for TEXT [TENTHS]: until the pane shows TEXT (10 s unless told)
  for _ in $(seq "${2:-100}"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
must_see() { wait_for "$1" || fail "never saw: $1"; }
gone() {  # gone TEXT: until the pane no longer shows TEXT
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "still showing: $1"
}
keys() { tmux -L "$sock" send-keys -t t "$@"; }
# A key on its own, so that ESC is never read as the start of a longer key sequence.
key_alone() { keys "$1"; sleep 0.3; }
stock28() { "$bin/shoptool" dump "$work/shop/STOCK.DAT" | sed -n '/^\[28\]/,/^\[29\]/p'; }

menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
prompt="ESC=Menu    Enter Command or Letter/Number:"
box="Enter Password Below"

# Paper 28 typed into B1 of the worksheet.
ivory_in_b1() {
  keys B1 Enter
  must_see "Use Cost/M Press Sheets"
  keys 0028/ Enter
  sleep 0.3
  key_alone Q
  must_see "STOCK NO:     28"
}
calculate() {
  keys Q Enter
  must_see "PRICING STRUCTURE"
}

"$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $work/shop; echo EXITED \$?; sleep 60"
must_see "$menu"

# Master menu 5: four letters are refused, back at the menu; the entry shows only as x.
key_alone 5
must_see "$box"
keys PRES
must_see "║ ║      xxxx_______      ║ ║"
screen | grep -qF "PRES" && fail "the password shows as typed"
keys Enter
gone "$box"  # the menu again
must_see "$menu"
# PRESSMAN: the file-maintenance program (a stand-in here), which hands back to the menu.
key_alone 5
must_see "$box"
keys PRESSMAN Enter
must_see "File-maintenance set-up program"
key_alone x
must_see "$menu"

# ST: inventory modifications of paper 28, a cost of 45 for every tier, posted.
key_alone 1
must_see "M O D E    S E L E C T I O N S"
key_alone 1
# The customer box asks for an account; ESC leaves the estimate without a customer.
must_see "Enter Acct Then Return"
key_alone Escape
must_see "Description of Job"
key_alone Escape
must_see "$prompt"
ivory_in_b1
calculate
must_see "PARS ON HAND: 8000"
keys ST Enter
must_see "$box"
keys PRESSMAN Enter
must_see "Inventory Modifications"
key_alone R
keys 28 Enter
must_see "24# BOND IVORY"
keys Down Down Down Down 45 Enter
must_see "P=Post Changes"
key_alone P
must_see "ESC=Exit   R=Revise"
key_alone Escape
must_see "$prompt"
ivory_in_b1
for cartons in "1" "4" "16"; do
  screen | grep -qE "\\\$/M- ?$cartons CTN:    \\\$45.00" || fail "the stock panel does not show \$45.00 at $cartons cartons"
done
stock28 | grep -qx "costPerM3 = 45" || fail "tier 3 of paper 28 is not 45 in STOCK.DAT"

# The Stock Manager, from the Tools menu behind the password: 2500 sheets of paper 28 depleted.
# Esc at the prompt leaves the worksheet with no return code, so the menu comes back after it.
key_alone Escape
must_see "$menu"
key_alone T
must_see "Tools Available"
key_alone 8  # up from the first item: Stock Manager, the last
key_alone Enter
must_see "$box"
keys PRESSMAN Enter
must_see "Add/Deplete Inventory Stock"
key_alone R
keys 28 Enter
must_see "Current Sheets.:    8000"
keys -- -2500 Enter
must_see "Ctn Rate"
keys Enter
must_see "Revised Sheets.:    5500"
key_alone Escape
gone "Add/Deplete Inventory Stock"
must_see "$menu"
stock28 | grep -qx "currentCartons = 2.75" || fail "paper 28 does not hold 2.75 cartons in STOCK.DAT"
key_alone 1  # the practice worksheet again
must_see "$prompt"
ivory_in_b1
calculate
must_see "PARS ON HAND: 5500"
key_alone Escape
must_see "$menu"

key_alone X
must_see "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
echo "file maintenance end-to-end check passed"
