#!/usr/bin/env bash
# The press and stock pick lists of the installed suite in a terminal (tmux) on the demo shop: A1
# H shows the press list and press 3 is typed from it; B1 * lists the stock, a search for part of
# a paper's name finds it and its number is typed; the worksheet shows both; Q prices the job in
# VASKEROD, and its four prices are those estimate-price gives for the same entries.
set -euo pipefail
bin=$(cd "${1:?usage: windows_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
src=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/est-windows-XXXXXX)
sock="est-windows-$$"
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
# A key on its own, so that ESC is never read as the start of a longer key sequence.
key_alone() { keys "$1"; sleep 0.3; }

menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
prompt="ESC=Menu    Enter Command or Letter/Number:"

"$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null
before=$(cd "$work/shop" && find . -type f -exec sha256sum {} + | sort)
tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $work/shop; echo EXITED \$?; sleep 60"

# A quotation on the shop's defaults: E erases, item 1 sheet work, mode 1 practice estimates.
wait_for "$menu"
key_alone E
wait_for "$menu"
key_alone 1
wait_for "M O D E    S E L E C T I O N S"
key_alone 1
# The customer box asks for an account; ESC leaves the estimate without a customer.
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"

# A1 H: the press list beside the worksheet; press 3 typed from it.
keys A1 Enter
wait_for "Enter Press #1 thru #10"
key_alone H
wait_for "Active Press Files"
screen | grep -qF "║ 3  │ HEIDEL SM74 4C       ║" || fail "press 3 is not in the list"
keys 3 Enter
sleep 0.3
key_alone Q
wait_for "$prompt"
screen | grep -qF "PRS#= HEIDEL SM" || fail "the worksheet does not show press 3"

# B1 *: the stock list; S and part of a name finds the paper; its number typed into B1.
keys B1 Enter
wait_for "Use Cost/M Press Sheets"
keys "*" Enter
wait_for "ESC=End  S=Search  L=List"
key_alone S
keys IVORY Enter
wait_for "ESC=End   N=Next   P=Prev"
screen | grep -qF "║0028│24# BOND IVORY │17x22  ║" || fail "the search did not find the ivory bond"
key_alone Escape
keys 0028/ Enter
sleep 0.3
key_alone Q
wait_for "$prompt"
screen | grep -qF "STK\$= 24# BOND" || fail "the worksheet does not show the paper"
screen | grep -qF "STOCK NO:     28" || fail "the stock panel does not show stock 28"

# Q: the calculation; the four prices of the PRICING STRUCTURE box.
keys Q Enter
sleep 0.3
wait_for "$prompt"
wait_for "PRICING STRUCTURE"
shown=$(screen | grep -F "PRICE:" | sed 's/.*PRICE://; s/║.*//' | tr -s ' $' ' ' | sed 's/^ //; s/ $//')
[ -n "$shown" ] || fail "no prices in the PRICING STRUCTURE box"

# The same entries priced by estimate-price.
cat >"$work/job.json" <<'JSON'
{"mode": "practice", "entries": [["A1", "3"], ["B1", "0028/"]]}
JSON
priced=$("$bin/estimate-price" --shop "$work/shop" "$work/job.json" | python3 -c '
import json, sys
doc = json.load(sys.stdin)
print(" ".join(f"{row[31]:.2f}" for row in doc["calcWork"]))')
[ "$shown" = "$priced" ] || fail "the worksheet prices ($shown) are not estimate-price's ($priced)"

keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
# The windows read the shop's files and wrote none of them.
after=$(cd "$work/shop" && find . -type f -exec sha256sum {} + | sort)
for f in COSTFILE.DAT STOCK.DAT COPIER.DAT; do
  [ "$(grep " ./$f\$" <<<"$before")" = "$(grep " ./$f\$" <<<"$after")" ] || fail "$f was changed"
done

echo "windows end-to-end check passed: prices $shown"
