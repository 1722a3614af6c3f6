#!/usr/bin/env bash
# The front desk products and the options window on the demo shop through the real executables
# in a terminal (tmux). A new quotation takes the letterhead of the front desk catalogue (FD,
# Stationery, its first product): the worksheet holds that saved quotation's values, and Q prices
# them to the prices the quotation was saved with. Then O enters two ink colours and a job ticket
# note, SQ saves the quotation, the options are emptied on the worksheet, and RQ brings the saved
# quotation back: its ink colours come from the quote file, the note stays with the worksheet.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin fd "$@"
demo_shop

# The prices the letterhead of slot 1 was saved with, as the PRICING STRUCTURE box shows money.
saved=$("$bin/shoptool" dump "$work/shop/QUOTE.DAT" | awk -F' = ' '
  /^\[/ { n++ } n == 3 && /^priceQty[1-4] =/ { printf "$%.2f ", $2 }')
read -r p1 p2 p3 p4 <<<"$saved"
[ -n "$p4" ] || fail "no saved prices in slot 1 of the demo quote file"

start_suite

# A new quotation (sheet work, mode 4).
new_quotation
# The customer box asks for an account; ESC leaves the quotation without a customer.
key_alone Escape
wait_for "Description of Job"
key_alone Escape
wait_for "$prompt"
wait_for "QT: 10245"

# FD: the categories, Stationery; its products, the letterhead.
keys F D Enter
wait_for "Front Desk Categories"
screen | grep -qF "STATIONERY" || fail "the demo categories are not listed"
key_alone Enter
wait_for "Front Desk Products"
screen | grep -qF "LETTERHEAD 1 COLOR" || fail "the stationery products are not listed"
key_alone Enter
wait_for "DESC: LETTERHEAD 1 COLOR 8.5x11 20# B"
wait_for "$prompt"
screen | grep -qF "QTY1= 500" || fail "the product's first quantity is not on the worksheet"
screen | grep -qF "QTY4= 5000" || fail "the product's fourth quantity is not on the worksheet"
screen | grep -qF "STK\$= 20# BOND" || fail "the product's stock is not on the worksheet"
screen | grep -qF "QT: 10245" || fail "the new quotation lost its number"

# Q prices the product's worksheet: the prices it was saved with.
keys Q Enter
wait_for "PRICING STRUCTURE"
wait_for "$prompt"
screen | grep -qE "PRICE: +\\$p1 +\\$p2 +\\$p3 +\\$p4" ||
  fail "the re-priced letterhead differs from its saved prices ($saved)"

# O: line 1 takes the ink colours, Esc ends the revision, W leaves the window for the notes.
keys O Enter
wait_for "1-7=Revise Line"
key_alone 1
keys "BLACK/PMS 185" Enter
wait_for "ESC=Quit    /=Blank Line    <RET>=Correct"
key_alone Escape
wait_for "1-7=Revise Line"
screen | grep -qF "Colors Req'd-BLK/RED/Etc:  BLACK/PMS 185" || fail "the ink colours are not in the window"
key_alone W
wait_for "Job Ticket Notes. Press ESC to Exit."
keys "DELIVER TO DOCK 3 BEFORE NOON"
sleep 0.3
key_alone Escape
# Two colours on one plate: the worksheet says so, and a key goes on.
wait_for "WARNING: More Colors Than Plates!"
key_alone Space
wait_for "$prompt"

# SQ: the quotation is saved in a record of its own (the demo shop's last purged one).
keys S Q Enter
wait_for "Record No:  21"
wait_for "$prompt"

# The options emptied on the worksheet (E in the window; the notes are left as they are).
keys O Enter
wait_for "1-7=Revise Line"
key_alone E
screen | grep -qF "Colors Req'd-BLK/RED/Etc:  ___/___/___/___/___" || fail "E left the ink colours"
key_alone W
wait_for "DELIVER TO DOCK 3 BEFORE NOON"
key_alone Escape
wait_for "$prompt"

# RQ retrieves quote 10245 over the worksheet (two colours on one plate: the warning again). In
# mode 4 the retrieved quotation is cut from its record, to be saved as a new one.
keys R Q Enter
wait_for "Careful! About To Replace Worksheet!"
wait_for "Enter Quote #:"
keys 10245 Enter
wait_for "Does Quote Have A Job #"
key_alone N
wait_for "More Colors Than Plates!"
key_alone Space
wait_for "$prompt"
screen | grep -qF "QTY1= 500" || fail "the retrieved quotation lost its first quantity"

# The saved ink colours are back in the window, and the note follows it.
keys O Enter
wait_for "1-7=Revise Line"
screen | grep -qF "Colors Req'd-BLK/RED/Etc:  BLACK/PMS 185" || fail "the saved ink colours did not come back"
key_alone Escape
wait_for "DELIVER TO DOCK 3 BEFORE NOON"
key_alone Escape
wait_for "More Colors Than Plates!"
key_alone Space
wait_for "$prompt"

# Esc to the master menu, X out of the suite.
key_alone Escape
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"

echo "front desk end-to-end check passed"
