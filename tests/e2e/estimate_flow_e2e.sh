#!/usr/bin/env bash
# One estimate on the demo shop through the real executables in a terminal (tmux): the launcher,
# KORVENTA's master menu, sheet work in mode 4 (a new quotation number from the counter), a
# letterhead typed cell by cell, Q to calculate in VASKEROD, the prices in the PRICING STRUCTURE
# box back at KORVENTA's prompt; SQ saves it through TOLVANEX; after E, mode 2 retrieves it by its
# quote number and the same worksheet is back; then E and the master menu again.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin flow "$@"
demo_shop

start_suite

# A new quotation of the shop's defaults (sheet work, mode 4).
new_quotation
# The customer box (over the mode box) asks for an account; ESC leaves it without a customer.
key_alone Escape
wait_for "Description of Job"
keys "LETTERHEAD 2 SIDES"
sleep 0.3
key_alone Escape
wait_for "$prompt"
wait_for "QT: 10245"

# The letterhead, cell after cell from A1 down column A, then the stock in B1; Q ends the entry.
enter_letterhead
wait_for "$prompt"
screen | grep -qF "QTY1= 500" || fail "the quantity typed into A9 is not on the worksheet"

# Q: the calculation program prices the four quantities and hands back to the prompt.
keys Q Enter
sleep 0.3
wait_for "$prompt"
wait_for "PRICING STRUCTURE"
screen | grep -q "QUAN: *500 *1000 *2500 *5000" || fail "the quantities are not in the PRICING STRUCTURE box"
screen | grep -q 'PRICE: *\$[0-9]' || fail "no prices in the PRICING STRUCTURE box"

# SQ saves the quotation through the quote filing program, which hands back to the worksheet; the
# demo shop's five front desk quotations hold slots 1-5, so it goes to slot 6.
keys S Q Enter
# The demo shop reuses its last purged slot, 21, for the new quote.
wait_for "Record No:  21"
wait_for "$prompt"

# E erases the worksheet and shows the master menu; then item 1, mode 2 retrieves the saved
# quotation by its number (with no job number) under a new quotation number.
keys E Enter
wait_for "$menu"
key_alone 1
wait_for "M O D E    S E L E C T I O N S"
key_alone 2
wait_for "Enter Quote #:"
keys 10245 Enter
wait_for "Does Quote Have A Job #"
key_alone N
wait_for "Enter Acct Then Return"
key_alone Escape
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"
wait_for "QT: 10246"
screen | grep -qF "QTY1= 500" || fail "the retrieved worksheet lost its first quantity"
screen | grep -qF "QTY4= 5000" || fail "the retrieved worksheet lost its fourth quantity"
screen | grep -qF "STK\$= 20# BOND" || fail "the retrieved worksheet lost its stock"

# E erases the worksheet and shows the master menu; X ends the suite.
keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"

echo "estimate flow end-to-end check passed"
