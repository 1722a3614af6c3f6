#!/usr/bin/env bash
# The Tools menu of the installed suite in a terminal (tmux) on the demo shop: F2 on the master
# menu opens it; the ledger of a demo customer is found by part of its name and listed from its
# end; the calculator works out 5 + 3 * 2; from the quote filer's menu T opens the same menu and
# the calendar shows this month. The ledger files are read and never written.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin tools "$@"
demo_shop

tools="Tools Available"

before=$(cd "$work/shop" && sha256sum LED* | sort)
start_suite

# F2: the Tools menu; Enter: the ledger viewer.
wait_for "$menu"
key_alone F2
wait_for "$tools"
key_alone Enter
wait_for "Enter Any Portion Of Account:"
keys BLUE Enter
wait_for "Is BLUE RIDGE SCHOOLS Correct?"
key_alone y
wait_for "Ledger #: 00002  Customer Name: BLUE RIDGE SCHOOLS"
screen | grep -qF "Tot. Accts: 40" || fail "the account does not show its 40 entries"
screen | grep -qF "Cur. Acct: 1" || fail "the account view does not start at entry 1"

# L, End: the last fifteen entries.
key_alone L
wait_for "Last Rec Displayed:"
key_alone End
wait_for "Last Rec Displayed: 40"
[ "$(screen | grep -cE '║[0-9][0-9]/[0-9][0-9]/[0-9][0-9]║')" -eq 15 ] || fail "the last page does not list 15 entries"
key_alone Escape
wait_for "ESC=New Acct"
key_alone Escape
wait_for "Enter Any Portion Of Account:"
key_alone Enter
wait_for "$tools"

# The calculator: 5 + 3 * 2 = 16.
key_alone Down
key_alone Down
key_alone Enter
wait_for "* USAGE *"
for k in 5 + 3 '*' 2 =; do key_alone "$k"; done
screen | sed -n 13p | grep -qE '^║ ║ +16 ║ ║' || fail "the calculator does not show 16"
key_alone Escape
wait_for "$tools"
key_alone Escape
wait_for "$menu"

# 6: the quote filer; T: the same Tools menu; the calendar of this month.
key_alone 6
wait_for "F I L E   Q U O T E S"
key_alone T
wait_for "$tools"
key_alone Down
key_alone Enter
month=$(LC_ALL=C date +'%B, %Y')
wait_for "* * $month * *"
key_alone Escape
wait_for "$tools"
key_alone Escape
wait_for "ESC=Prev Menu    F2=Tools    1-6=Selections"
key_alone Escape
wait_for "$menu"
key_alone X
wait_for "EXITED"
screen | grep -q "EXITED 0" || fail "the suite did not end cleanly"
after=$(cd "$work/shop" && sha256sum LED* | sort)
[ "$before" = "$after" ] || fail "a ledger file was changed"
echo "tools end-to-end check passed"
