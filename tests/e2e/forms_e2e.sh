#!/usr/bin/env bash
# The outside programs a shop uses on every job, through the real executables in a terminal (tmux)
# on the demo shop: a letterhead quoted for a customer of the shop's customer files and priced;
# BD prints the quotation letter, and its PDF in quotes/ names the customer and holds the prices
# the worksheet shows; JT 2 prints the job ticket of the second quantity; H opens the help on the
# command prompt's page, its search finds "over-run", Esc comes back to the worksheet; F1 in a
# cell opens the cell's page.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin forms "$@"
demo_shop
# The PDF's text, each run of blanks one blank.
pdf_text() { pdftotext -layout "$1" - | tr -s ' '; }

start_suite

# A new quotation of the shop's defaults.
new_quotation
# The customer from the shop's customer files, found by part of its name.
key_alone Enter
keys Theatre Enter
wait_for "Is Yorktown Theatre Guild Correct?"
key_alone Y
key_alone End
wait_for "Description of Job"
keys "LETTERHEAD 2 SIDES"
sleep 0.3
key_alone Escape
wait_for "$prompt"
wait_for "QT: 10245"

# The letterhead cell by cell, then Q to calculate.
enter_letterhead
wait_for "$prompt"
keys Q Enter
wait_for "PRICING STRUCTURE"
wait_for "$prompt"
prices=$(screen | grep -o 'PRICE:[^║]*' | sed 's/PRICE://' || true)
[ -n "$prices" ] || fail "no PRICE line after the calculation"

# BD: the quotation letter, to the printer file and as quotes/Q10245.pdf.
keys B D Enter
wait_for "Quotation No. 10245"
wait_for "Kept as quotes/Q10245.pdf"
key_alone Space
wait_for "$prompt"
wait_for "PRICING STRUCTURE"
[ -f "$work/shop/quotes/Q10245.pdf" ] || fail "no quotes/Q10245.pdf"
pdftoppm -r 30 -png "$work/shop/quotes/Q10245.pdf" "$work/page" || fail "the letter's PDF does not render"
letter=$(pdf_text "$work/shop/quotes/Q10245.pdf" | tr -d ,)
grep -qiF "Yorktown Theatre Guild" <<<"$letter" || fail "the letter does not name the customer"
grep -qF "NORTHGATE PRESS" <<<"$letter" || fail "the letter has no letterhead"
for p in $prices; do
  grep -qF -- "$p" <<<"$letter" || fail "the letter lacks the price $p the worksheet shows"
done
grep -qF "No. 10245" "$work/shop/PRINTER.PRN" || fail "the letter was not printed"

# JT 2: the job ticket of the second quantity.
keys J T Enter
wait_for "Enter Qty 1-4:"
keys 2 Enter
wait_for "quantity 1,000"
wait_for "Kept as tickets/Q10245.pdf"
key_alone Space
wait_for "$prompt"
ticket=$(pdf_text "$work/shop/tickets/Q10245.pdf")
grep -qF "1,000 (quantity 2)" <<<"$ticket" || fail "the ticket is not of quantity 2"
grep -qF "QUANTITY  1,000   (quantity 2)" "$work/shop/PRINTER.PRN" || fail "the ticket was not printed"

# H: the help on the page of the command prompt; F finds "over-run"; Esc back to the worksheet.
keys H Enter
wait_for "The command prompt"
key_alone F
keys over-run Enter
wait_for "Pages holding \"over-run\""
key_alone Escape
wait_for "$prompt"
wait_for "MNEMONIC COMMANDS"

# F1 in a cell: the cell's page.
keys A7 Enter
wait_for "ESC=Menu"
key_alone F1
wait_for "A7  DIFF  Difficulty"
key_alone Escape
wait_for "$prompt"

keys E Enter
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
echo "forms end-to-end check passed"
