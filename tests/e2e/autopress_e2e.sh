#!/usr/bin/env bash
# AutoPress through the real executables in a terminal (tmux) on the demo shop: A1 "A" on a new
# quotation, Q hands over to VASKEROD, the warning box, the press list (the web press and the
# copier excluded), the job specifications, the prices of the other presses, press 3 chosen;
# back at the worksheet the press is set up and Q prices it.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin autopress "$@"
demo_shop

start_suite

new_quotation
# The customer box asks for an account; ESC leaves the quotation without a customer.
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
