#!/bin/sh
# Runs gdb on the subject program with the printers loaded, and checks what `print` shows.
# Usage: check_printers.sh GDB PRINTERS SUBJECT
set -eu
gdb=$1 printers=$2 subject=$3
output=$("$gdb" -batch -nx -ex "source $printers" -ex 'break inspect' -ex run -ex up \
    -ex 'print empty' -ex 'print one' -ex 'print several' -ex 'print cycle' \
    -ex 'print shortChain' -ex 'print front' -ex 'print wild' -ex 'set print elements 2' \
    -ex 'print several' -ex 'set print elements 200' -ex 'print badBack' -ex 'print wrongLast' \
    -ex 'print negative' -ex 'print copied' \
    -ex 'print onValue' -ex 'print atEnd' -ex 'print detached' \
    -ex 'print constOnValue' -ex 'print constAtEnd' -ex 'print constDetached' \
    -ex 'print reverseOnValue' -ex 'print reverseAtEnd' -ex 'print reverseDetached' \
    -ex 'print constReverseOnValue' -ex 'print constReverseAtEnd' -ex 'print constReverseDetached' \
    -ex 'print firstWithoutLength' -ex 'print lastWithoutLength' -ex 'print unreadable' \
    -ex 'print reverseInMiddle' -ex kill "$subject" 2>&1)
status=0
for expected in \
    '$1 = dll::DLL, empty' \
    '$2 = dll::DLL of length 1 = {7}' \
    '$3 = dll::DLL of length 4 = {0, 10, -20, 30}' \
    '$4 = dll::DLL of length 3 = {1, 2, 3, broken: the chain goes on past length 3}' \
    '$5 = dll::DLL of length 5 = {4, 5, broken: the chain ends after 2 of 5 nodes}' \
    '$6 = dll::Node {data = 0, nextNode set, prevNode null}' \
    '$7 = dll::DLL of length 2 = {8, broken: node 1 cannot be read at 0x10}' \
    '$8 = dll::DLL of length 4 = {0, 10...}' \
    "\$9 = dll::DLL of length 3 = {1, broken: node 1's prevNode does not lead back}" \
    '$10 = dll::DLL of length 2 = {6, 7, broken: the chain does not end at last}' \
    '$11 = dll::DLL, broken: its length is -1' \
    '$12 = dll::DLL of length 4 = {0, 10, -20, 30}' \
    '$13 = dll::DLL::iterator -> 2' \
    '$14 = dll::DLL::iterator at the end' \
    '$15 = dll::DLL::iterator not attached to any list' \
    '$16 = dll::DLL::const_iterator -> 0' \
    '$17 = dll::DLL::const_iterator at the end' \
    '$18 = dll::DLL::const_iterator not attached to any list' \
    '$19 = dll::DLL::reverse_iterator -> 3' \
    '$20 = dll::DLL::reverse_iterator at the end' \
    '$21 = dll::DLL::reverse_iterator not attached to any list' \
    '$22 = dll::DLL::const_reverse_iterator -> 30' \
    '$23 = dll::DLL::const_reverse_iterator at the end' \
    '$24 = dll::DLL::const_reverse_iterator not attached to any list' \
    '$25 = dll::DLL, broken: its length is 0 but an end is set' \
    '$26 = dll::DLL, broken: its length is 0 but an end is set' \
    '$27 = dll::DLL::iterator on a node that cannot be read at 0x10' \
    '$28 = dll::DLL::reverse_iterator -> 2'; do
    if ! printf '%s\n' "$output" | grep -qxF "$expected"; then
        echo "gdb did not print: $expected"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "--- gdb printed:"
    printf '%s\n' "$output"
fi
exit "$status"
