#!/usr/bin/env bash
# DORNAV on the demo shop through the real executables in a terminal (tmux), started the way the
# README gives: the record view, the list paged, a job re-dated in modify mode, ESC out through
# the update of the files (the job without a number goes) to the menu program; then the data
# tool shows the new due date in WIP.DAT.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
e2e_begin wip "$@"
demo_shop

start_suite --wip

# The record view of job 1, without a word about a launcher.
wait_for "*  * WORK-IN-PROCESS JOBS PAST DUE AND NOT INVOICED *  *"
wait_for "Current Record:  1     Last Record:  40"
wait_for "GREEN VALLEY FARMS"
if screen | grep -qi "launcher"; then fail "DORNAV complained about the launcher"; fi

# The list, one page on: records 16-30, with job 23 (no job number) tagged.
key_alone L
wait_for "Last Rec Displayed: 15"
key_alone PageDown
wait_for "Last Rec Displayed: 30"
screen | grep -q "║X║0 " || fail "the job without a number is not tagged"

# Modify mode: the second row of the page (record 17) gets the due date 02/15/27.
key_alone M
wait_for "X=Delete/Undelete   D=Date Change"
key_alone Down
line=$(screen | sed -n 8p)
key_alone D
wait_for "Enter New Due Date or Hit {ENTER} for Today's Date: __/__/__"
keys 0 2 1 5 2 7
wait_for "X=Delete/Undelete   D=Date Change"
screen | sed -n 8p | grep -qF "║02/15/27║" || fail "the new date is not on the row"
job=$(echo "$line" | awk -F'║' '{print $4}' | tr -d ' ')

# Out of modify mode, the list and the record view: the files are written again without job 23.
key_alone Escape
wait_for "M=Modify Record"
key_alone Escape
wait_for "L=List Scrn"
key_alone Escape
wait_for "File Modified... Hit Any Key"
key_alone x
wait_for "Menu program: not installed here. Press any key"
key_alone x
wait_for "EXITED 0"

# The dump of WIP.DAT: 39 jobs, and the re-dated one with its new date.
dump=$("$bin/shoptool" dump "$work/shop/WIP.DAT")
echo "$dump" | grep -q "^records = 39$" || fail "WIP.DAT does not hold 39 jobs"
echo "$dump" | grep -A11 "jobNumber = \"$job\"" | grep -q 'dueDate = "270215"' || fail "job $job has not got its new due date"
test -f "$work/shop/WIPDATE.DAT" || fail "no backup of WIP.DAT"
echo "work-in-process end-to-end check passed (job $job re-dated, job 23 removed, 39 jobs left)"
