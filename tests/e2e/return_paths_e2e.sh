#!/usr/bin/env bash
# Where the real programs come back to, in a terminal (tmux) on the demo shop: a quotation saved
# without a job number and retrieved from the quote filing menu over a new job's worksheet comes
# back as a quotation with no job number; after the calculation, the time cost summary and the
# worksheet printing (stand-ins of the outside programs) hand back to the prompt below the prices
# with the worksheet whole and nothing of their own screens left.
set -euo pipefail
bin=$(cd "${1:?usage: return_paths_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/est-return-XXXXXX)
sock="est-return-$$"
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen ---"; tmux -L "$sock" capture-pane -p -t t 2>/dev/null || true; exit 1; }
screen() { tmux -L "$sock" capture-pane -p -t t; }
row() { screen | sed -n "$1p"; }

wait_for() {  # wait_for TEXT: until the pane shows TEXT (10 s at most)
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}
keys() { tmux -L "$sock" send-keys -t t "$@"; }
# A key on its own, so that ESC is never read as the start of a longer key sequence.
key_alone() { keys "$1"; sleep 0.3; }

menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
prompt="ESC=Menu    Enter Command or Letter/Number:"

"$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null
# The paths are followed from an empty quote file, not from the demo's saved quotes.
: >"$work/shop/QUOTE.DAT"; : >"$work/shop/QUOTEDET.DAT"; : >"$work/shop/QUOTEIDX.DAT"
printf ' 0        ' >"$work/shop/purge.dat"
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $work/shop; echo EXITED \$?; sleep 60"

# A new quotation (mode 4) saved at once: quote 10245 in record 1, without a job number.
wait_for "$menu"
key_alone E
key_alone 1
key_alone 4
# The customer box asks for an account; ESC leaves the quotation without a customer.
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"
keys S Q Enter
wait_for "Record No:  1"
keys E Enter
wait_for "$menu"

# A new job (mode 5) takes job number 8120; ESC leaves its worksheet for the master menu, where
# the quote filing program retrieves record 1.
key_alone E
key_alone 1
key_alone 5
wait_for "Assigned Job # 00008120. Enter Revision: 00008120"
keys Enter
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"
wait_for "JOB: 00008120"
key_alone Escape
wait_for "$menu"
key_alone 6
wait_for "F I L E   Q U O T E S"
key_alone 2
wait_for "R E T R I E V E   Q U O T E"
key_alone R
wait_for "Enter Record Number To Retrieve:"
keys 1 Enter
# The customer box of the retrieved quotation, which has none: ESC.
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "$prompt"
wait_for "QT: 10245"
row 2 | grep -qF "QTE" || fail "the retrieved quotation is not in quotation mode"
row 25 | grep -q "JOB:  *DUE:" || fail "the retrieved quotation took the new job's number"

# Calculated, then the time cost summary: its stand-in answers with a key and hands back 700.
keys Q Enter
wait_for "PRICING STRUCTURE"
wait_for "$prompt"
keys T C Enter
wait_for "not installed here"
key_alone Space
wait_for "$prompt"
for text in "PRICING STRUCTURE" "QUAN:" "PRICE:" "RATE=" "STOCK NO:"; do
  screen | grep -qF "$text" || fail "after the time cost summary the worksheet lacks: $text"
done
row 15 | grep -qF "╓──┬" || fail "after the time cost summary rows 15-17 are not drawn"
row 22 | grep -qF '$/M:' || fail "after the time cost summary the prices box lost its row 22"
screen | grep -qF "not installed here" && fail "the stand-in's text is still on the worksheet"
screen | grep -qF "Printing TimeCost" && fail "the switch message is still on the worksheet"

# The worksheet printing hands back "P": the prompt again, below the same prices.
keys P Enter
wait_for "Worksheet printing program: not installed here"
key_alone Space
wait_for "$prompt"
screen | grep -qF "PRICING STRUCTURE" || fail "after the printing the prices are gone"
screen | grep -qF "Printing Worksheet" && fail "the printing message is still on the worksheet"
screen | grep -qF "not installed here" && fail "the printing stand-in's text is still on the worksheet"

keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"

echo "return paths end-to-end check passed"
