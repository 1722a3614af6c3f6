#!/usr/bin/env bash
# The customer look-up and the quote search through the real executables in a terminal (tmux), on
# the demo shop with its customers and saved quotes: a new quotation whose customer is found by
# part of its name in the customer box, priced and saved with SQ; then RQ with no numbers opens
# the quote search, which finds the new quote by its customer and by its description and
# retrieves it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin search "$@"
demo_shop

start_suite

# A new quotation (sheet work, mode 4); the customer box asks for an account.
new_quotation
# No account: part of the name, and the one found is taken.
key_alone Enter
wait_for "Enter Name Then Return"
keys "Trillium" Enter
wait_for "Is Trillium Art Gallery Correct?"
key_alone Y
wait_for "Ivy Chambers"
screen | grep -qF "64 Gallery Row" || fail "the customer's address is not in the box"
key_alone End
wait_for "Description of Job"
keys "GALLERY OPENING POSTCARDS"
sleep 0.3
key_alone Escape
wait_for "$prompt"
screen | grep -qF "ACCT: Trillium Art Galler" || fail "the customer is not at the top of the worksheet"

# The job, priced, then saved (into the demo shop's last purged slot, 21).
keys A1 Enter
wait_for "ESC=Menu"
for value in 3 6 9 0 0 1 5 1 1000 2500 0 0 0019/; do
  keys "$value" Enter
  sleep 0.15
done
key_alone Q
wait_for "$prompt"
keys Q Enter
sleep 0.3
wait_for "PRICING STRUCTURE"
wait_for "$prompt"
keys S Q Enter
wait_for "Record No:  21"
wait_for "$prompt"

# RQ with neither number nor record number opens the quote search.
keys R Q Enter
wait_for "Enter Quote #:"
key_alone Enter
key_alone Enter
wait_for "Enter Record Number to Retrieve:"
key_alone Enter
wait_for "MASTER QUOTE FILE SEARCH ROUTINE"
wait_for "F=Switch to Front/Back Search"
# By customer: the older quote (slot 32) and the new one (slot 21), the scan running from the
# last slot down.
key_alone 1
wait_for "Enter Customer Name:"
keys "Trillium" Enter
wait_for "M=Menu    S=Select    ESC=Exit"
screen | grep -qE "21 +│Trillium Art │GALLERY OPENING POST│[0-9]{2}/[0-9]{2}/[0-9]{2}│" || fail "the new quote is not listed by its customer"
screen | grep -qE "32 +│Trillium Art │Exhibit postcards" || fail "the older quote of the customer is not listed"
# By description.
key_alone M
wait_for "1-6=Selections"
key_alone 6
wait_for "Enter Description:"
keys "OPENING" Enter
wait_for "M=Menu    S=Select    ESC=Exit"
screen | grep -qE "21 +│Trillium Art │GALLERY OPENING POSTCARDS" || fail "the new quote is not listed by its description"
screen | grep -qE "32 +│" && fail "a quote without the text is listed"
key_alone S
wait_for "Enter Record Number To Retrieve:"
keys 21 Enter
wait_for "ESC=Exit Scr    R=ReSelect"
screen | grep -qF "Customer: Trillium Art Gallery" || fail "the summary does not show the customer"
screen | grep -qF "Description: GALLERY OPENING POSTCARDS" || fail "the summary does not show the description"
key_alone Escape
# The retrieve offers the description; the worksheet holds the quote.
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"
screen | grep -qF "ACCT: Trillium Art Galler" || fail "the retrieved worksheet lost its customer"
screen | grep -qF "QTY1= 1000" || fail "the retrieved worksheet lost its first quantity"
screen | grep -qF "DESC: GALLERY OPENING POSTCARDS" || fail "the retrieved worksheet lost its description"

keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
echo "customer search end-to-end check passed"
