# The helpers every end-to-end check in tmux shares. A check sources this file and then calls
#   e2e_begin NAME "$@"
# with its own arguments BIN_DIR SOURCE_DIR; that sets bin, src, a scratch directory work (removed
# at the end with the check's tmux server) and the tmux socket sock of its own.

e2e_begin() {
  local name=$1
  shift
  bin=$(cd "${1:?usage: ${name}_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
  src=$(cd "${2:?usage: ${name}_e2e.sh BIN_DIR SOURCE_DIR}" && pwd)
  work=$(mktemp -d "/tmp/est-$name-XXXXXX")
  sock="est-$name-$$"
  trap cleanup EXIT
}
cleanup() { tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"; }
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

# The demo shop built afresh in the scratch directory.
demo_shop() { "$bin/shoptool" init "$work/shop" --from "$src/shop/demo" >/dev/null; }
# The suite started in an 80 x 25 pane on a shop (the demo copy unless told); "EXITED n" is shown
# when the launcher ends. Extra words go before the shop directory (--wip).
start_suite() {
  local shop=$work/shop
  tmux -L "$sock" new-session -d -s t -x 80 -y 25 "$bin/estimate $* $shop; echo EXITED \$?; sleep 60"
}

menu="F U L L   P R O D U C T I O N   E S T I M A T I N G"
prompt="ESC=Menu    Enter Command or Letter/Number:"

# The demo letterhead typed cell by cell from A1 down column A and into B1 (press 1, 8.5 x 11,
# quantities 500 to 5,000, stock 1), then Q to end the entry.
enter_letterhead() {
  keys A1 Enter
  wait_for "ESC=Menu"
  for value in 1 8.5 11 8.5 11 1 5 1 500 1000 2500 5000 0001/; do
    keys "$value" Enter
    sleep 0.15
  done
  key_alone Q
}

# From the master menu a new quotation: E erases the launcher's empty worksheet, item 1 (sheet
# work) asks the mode, 4 takes a new quotation number; back when the customer box asks for an
# account.
new_quotation() {
  wait_for "$menu"
  key_alone E
  wait_for "$menu"
  key_alone 1
  wait_for "M O D E    S E L E C T I O N S"
  key_alone 4
  wait_for "Enter Acct Then Return"
}
