"""gdb pretty-printers for dll::DLL and dll::Node.

Load them with one line in ~/.gdbinit:
    source /usr/share/DoubleEndedLinkedList/gdb/dll_printers.py

A list shows its length and its values front to back, as children, so that `set print elements`
limits them. A list being debugged is often broken, so the walk never goes past `length` nodes
(and one more, to see whether the chain ends there), and a chain that ends early, goes on past
`length` or has a wrong back link is reported, not followed.
"""

import re

import gdb
import gdb.printing
import gdb.types


def _is_null(pointer):
    return int(pointer) == 0


class NodePrinter:
    """dll::Node: its value, and whether each link is null."""

    def __init__(self, value):
        self.value = value

    def to_string(self):
        def link(name):
            return "null" if _is_null(self.value[name]) else "set"

        try:
            return "dll::Node {data = %d, nextNode %s, prevNode %s}" % (
                int(self.value["data"]), link("nextNode"), link("prevNode"))
        except gdb.MemoryError:
            return "dll::Node that cannot be read"


class ListPrinter:
    """dll::DLL: its length, then its values as an array."""

    def __init__(self, value):
        self.value = value
        self.length = int(value["length"])
        self.first = value["first"]
        self.last = value["last"]

    def to_string(self):
        if self.length < 0:
            return "dll::DLL, broken: its length is %d" % self.length
        if self.length == 0:
            if _is_null(self.first) and _is_null(self.last):
                return "dll::DLL, empty"
            return "dll::DLL, broken: its length is 0 but an end is set"
        return "dll::DLL of length %d" % self.length

    def children(self):
        node = self.first
        previous = None
        for index in range(max(self.length, 0)):
            if _is_null(node):
                yield "[broken]", "broken: the chain ends after %d of %d nodes" % (
                    index, self.length)
                return
            try:
                data = int(node["data"])
                back = int(node["prevNode"])
                following = node["nextNode"]
            except gdb.MemoryError:
                yield "[broken]", "broken: node %d cannot be read at 0x%x" % (index, int(node))
                return
            if previous is not None and back != int(previous):
                yield "[broken]", "broken: node %d's prevNode does not lead back" % index
                return
            yield "[%d]" % index, data
            previous = node
            node = following
        if self.length > 0 and not _is_null(node):
            yield "[broken]", "broken: the chain goes on past length %d" % self.length
        elif self.length > 0 and int(previous) != int(self.last):
            yield "[broken]", "broken: the chain does not end at last"

    def display_hint(self):
        return "array"


_ITERATOR = r"dll::DLL::Iterator<(true|false), ?std::bidirectional_iterator_tag>"


def _iterator_name(value, pattern, names):
    """The iterator's name as the list spells it, from whether its type is the const one."""
    tag = gdb.types.get_basic_type(value.type).tag
    match = re.match(pattern, tag)
    return "dll::DLL::" + names[match.group(1)] if match else tag


class IteratorPrinter:
    """iterator and const_iterator: the value they stand on, or where they stand instead."""

    def __init__(self, value):
        self.value = value
        # The second argument is the category, which only brings namespace std into lookup.
        self.name = _iterator_name(value, "^%s$" % _ITERATOR,
                                   {"false": "iterator", "true": "const_iterator"})

    def to_string(self):
        if _is_null(self.value["list"]):
            return "%s not attached to any list" % self.name
        node = self.value["node"]
        if _is_null(node):
            return "%s at the end" % self.name
        try:
            return "%s -> %d" % (self.name, int(node["data"]))
        except gdb.MemoryError:
            return "%s on a node that cannot be read at 0x%x" % (self.name, int(node))


class ReverseIteratorPrinter:
    """std::reverse_iterator over either: the value before the forward iterator it holds."""

    def __init__(self, value):
        self.value = value
        self.name = _iterator_name(
            value, r"^std::reverse_iterator<%s ?>$" % _ITERATOR,
            {"false": "reverse_iterator", "true": "const_reverse_iterator"})

    def to_string(self):
        current = self.value["current"]
        if _is_null(current["list"]):
            return "%s not attached to any list" % self.name
        held = current["node"]
        try:
            # Before end() is the list's back node.
            node = current["list"]["last"] if _is_null(held) else held["prevNode"]
            if _is_null(node):
                return "%s at the end" % self.name
            return "%s -> %d" % (self.name, int(node["data"]))
        except gdb.MemoryError:
            return "%s beside a node that cannot be read at 0x%x" % (self.name, int(held))


def build_printer():
    printer = gdb.printing.RegexpCollectionPrettyPrinter("DoubleEndedLinkedList")
    printer.add_printer("dll::DLL", "^dll::DLL$", ListPrinter)
    printer.add_printer("dll::Node", "^dll::Node$", NodePrinter)
    printer.add_printer("dll::DLL::Iterator", "^dll::DLL::Iterator<", IteratorPrinter)
    printer.add_printer("dll::DLL::reverse_iterator", "^std::reverse_iterator<dll::DLL::Iterator<",
                        ReverseIteratorPrinter)
    return printer


gdb.printing.register_pretty_printer(gdb.current_objfile(), build_printer(), replace=True)
