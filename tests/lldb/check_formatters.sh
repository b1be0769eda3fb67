#!/bin/sh
# Runs lldb on the subject program with the formatters loaded, and checks what `frame variable`
# shows, as a whole. Exits 77, which the test takes for skipped, where lldb cannot run Python.
# Usage: check_formatters.sh LLDB FORMATTERS SUBJECT
set -eu
lldb=$1 formatters=$2 subject=$3

# Debian 12's lldb-14 looks for its Python module where there is none (`lldb -P` names a
# /usr/lib/local directory); the module lies in lldb's own tree.
python_runs() { "$lldb" -b -x -o 'script print("python" + " runs")' 2>&1 | grep -qx 'python runs'; }
if ! python_runs; then
    tree=$(readlink -f "$(command -v "$lldb")")
    for dir in "${tree%/bin/*}"/lib/python3*/dist-packages; do
        if [ -f "$dir/lldb/embedded_interpreter.py" ]; then
            PYTHONPATH=$dir${PYTHONPATH:+:$PYTHONPATH}
            export PYTHONPATH
        fi
    done
    if ! python_runs; then
        echo "skipped: $lldb cannot run Python, so the formatters cannot be loaded"
        exit 77
    fi
fi

lists='empty one several longList cycle shortChain wild badBack wrongLast negative endWithoutLength'
nodes='*several.first *wild.first->nextNode'
iterators="onValue atEnd detached constOnValue constAtEnd constDetached reverseOnValue \
    reverseAtEnd reverseDetached constReverseOnValue constReverseAtEnd constReverseDetached \
    emptyReverse adaptedOnLast adaptedInside adaptedAtEnd adaptedDetached constAdapted \
    constAdaptedAtEnd unreadable"
# What a front end asks for before it shows any: how many children each list has.
counted='empty one several exactlyShown longList cycle shortChain negative'
count="print('children:', ', '.join('%s %d' % (name, lldb.frame.FindVariable(name).GetNumChildren())\
 for name in '$counted'.split()))"
output=$("$lldb" -b -x -o "command script import $formatters" -o 'break set -n inspect' -o run \
    -o up -o "frame variable $lists" -o "frame variable $nodes" -o "frame variable $iterators" \
    -o "script $count" -o kill "$subject" 2>&1) || true
shown=$(printf '%s\n' "$output" | sed -n '/^(lldb) frame variable/,/^(lldb) kill/p' | sed '$d' |
    grep -v '^(lldb) ')

expected="empty = empty
one = length 1 {
  [0] = 7
}
several = length 4 {
  [0] = 0
  [1] = 10
  [2] = -20
  [3] = 30
}
longList = length 250 {
$(seq 0 199 | sed 's/.*/  [&] = &/')
  [more] = \"and 50 more\"
}
cycle = length 3 {
  [0] = 1
  [1] = 2
  [2] = 3
  [broken] = \"the chain goes on past length 3\"
}
shortChain = length 5 {
  [0] = 4
  [1] = 5
  [broken] = \"the chain ends after 2 of 5 nodes\"
}
wild = length 2 {
  [0] = 8
  [broken] = \"node 1 cannot be read at 0x10\"
}
badBack = length 3 {
  [0] = 1
  [broken] = \"node 1's prevNode does not lead back\"
}
wrongLast = length 2 {
  [0] = 6
  [1] = 7
  [broken] = \"the chain does not end at last\"
}
negative = broken: its length is -1
endWithoutLength = broken: its length is 0 but an end is set
*several.first = data = 0, nextNode set, prevNode null
*wild.first->nextNode = cannot be read
onValue = -> 2
atEnd = at the end
detached = not attached to any list
constOnValue = -> 0
constAtEnd = at the end
constDetached = not attached to any list
reverseOnValue = -> 3
reverseAtEnd = at the end
reverseDetached = not attached to any list
constReverseOnValue = -> 30
constReverseAtEnd = at the end
constReverseDetached = not attached to any list
emptyReverse = at the end
adaptedOnLast = -> 3
adaptedInside = -> 1
adaptedAtEnd = at the end
adaptedDetached = not attached to any list
constAdapted = -> 30
constAdaptedAtEnd = at the end
unreadable = on a node that cannot be read at 0x10
children: empty 0, one 1, several 4, exactlyShown 200, longList 201, cycle 4, shortChain 3, negative 0"

# Types are lldb's to name (the reverse iterators' differ as the list's own class or the
# standard's adaptor); what is shown for each is the formatters'.
untyped() { sed 's/^([^=]*) \([^ ]* = \)/\1/'; }
shown=$(printf '%s\n' "$shown" | untyped)
if [ "$shown" != "$expected" ]; then
    echo "lldb did not show what it should (- expected, + shown):"
    printf '%s\n' "$expected" >"${TMPDIR:-/tmp}/expected.$$"
    printf '%s\n' "$shown" | diff -u "${TMPDIR:-/tmp}/expected.$$" - || true
    rm -f "${TMPDIR:-/tmp}/expected.$$"
    echo "--- lldb printed:"
    printf '%s\n' "$output"
    exit 1
fi
