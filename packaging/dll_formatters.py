"""LLDB formatters for dll::DLL, dll::Node and the list's iterators.

Load them with one command, in lldb or as a line of ~/.lldbinit:
    command script import /usr/share/DoubleEndedLinkedList/lldb/dll_formatters.py

A list shows its length, and its values front to back as children, as std::list does. After the
first 200 (gdb's default `print elements`), a last child says how many more there are. A list
being debugged is often broken, so the walk never goes past `length` nodes (and one more, to see
whether the chain ends there), and a chain that ends early, goes on past `length` or has a wrong
back link is reported as a last child, not followed.
"""

import lldb

CATEGORY = "DoubleEndedLinkedList"
SHOWN = 200


def _member(value, name):
    return value.GetNonSyntheticValue().GetChildMemberWithName(name)


def _address(pointer):
    return pointer.GetValueAsUnsigned(0)


def _read_node(anchor, address, node_type):
    """The node at address as (data, nextNode, prevNode), or None where it cannot be read."""
    node = anchor.CreateValueFromAddress("node", address, node_type)
    error = lldb.SBError()
    data = node.GetChildMemberWithName("data").GetValueAsSigned(error, 0)
    if error.Fail():
        return None
    following = node.GetChildMemberWithName("nextNode").GetValueAsUnsigned(error, 0)
    back = node.GetChildMemberWithName("prevNode").GetValueAsUnsigned(error, 0)
    return None if error.Fail() else (data, following, back)


def list_summary(value, internal_dict):
    """dll::DLL: its length, or how its ends and length disagree."""
    length = _member(value, "length").GetValueAsSigned(0)
    if length < 0:
        return "broken: its length is %d" % length
    if length == 0:
        if _address(_member(value, "first")) == 0 and _address(_member(value, "last")) == 0:
            return "empty"
        return "broken: its length is 0 but an end is set"
    return "length %d" % length


class ListChildren:
    """dll::DLL's values as children [0], [1]..., then [more] or [broken] where there is one."""

    def __init__(self, value, internal_dict):
        self.value = value
        self.children = []

    def update(self):
        self.children = []
        raw = self.value.GetNonSyntheticValue()
        length = raw.GetChildMemberWithName("length").GetValueAsSigned(0)
        first = raw.GetChildMemberWithName("first")
        node_type = first.GetType().GetPointeeType()
        data = next(field for field in node_type.get_fields_array() if field.GetName() == "data")
        self.int_type = data.GetType()
        node = _address(first)
        previous = None
        for index in range(min(max(length, 0), SHOWN)):
            if node == 0:
                return self._broken("the chain ends after %d of %d nodes" % (index, length))
            read = _read_node(raw, node, node_type)
            if read is None:
                return self._broken("node %d cannot be read at 0x%x" % (index, node))
            _, following, back = read
            if previous is not None and back != previous:
                return self._broken("node %d's prevNode does not lead back" % index)
            self.children.append(("[%d]" % index, node + data.GetOffsetInBytes()))
            previous = node
            node = following
        if length > SHOWN:
            self.children.append(("[more]", "and %d more" % (length - SHOWN)))
        elif length > 0 and node != 0:
            self._broken("the chain goes on past length %d" % length)
        elif length > 0 and previous != _address(raw.GetChildMemberWithName("last")):
            self._broken("the chain does not end at last")
        return False

    def _broken(self, why):
        self.children.append(("[broken]", why))
        return False

    def num_children(self):
        return len(self.children)

    def has_children(self):
        return _member(self.value, "length").GetValueAsSigned(0) > 0

    def get_child_index(self, name):
        for index, (child, _) in enumerate(self.children):
            if child == name:
                return index
        return -1

    def get_child_at_index(self, index):
        if not 0 <= index < len(self.children):
            return None
        name, what = self.children[index]
        if isinstance(what, int):
            return self.value.CreateValueFromAddress(name, what, self.int_type)
        # A note, not a value of the list: a string of its own.
        target = self.value.GetTarget()
        text = lldb.SBData.CreateDataFromCString(
            target.GetByteOrder(), target.GetAddressByteSize(), what)
        char_array = target.GetBasicType(lldb.eBasicTypeChar).GetArrayType(len(what))
        return self.value.CreateValueFromData(name, text, char_array)


def node_summary(value, internal_dict):
    """dll::Node: its value, and whether each link is null."""
    def link(name):
        return "null" if _address(_member(value, name)) == 0 else "set"

    error = lldb.SBError()
    data = _member(value, "data").GetValueAsSigned(error, 0)
    if error.Fail():
        return "cannot be read"
    return "data = %d, nextNode %s, prevNode %s" % (data, link("nextNode"), link("prevNode"))


def _on(node, node_type, anchor):
    read = _read_node(anchor, node, node_type)
    if read is None:
        return "on a node that cannot be read at 0x%x" % node
    return "-> %d" % read[0]


def iterator_summary(value, internal_dict):
    """The list's own iterators, reverse ones included: the value they stand on, or an end."""
    node = _member(value, "node")
    if _address(_member(value, "list")) == 0:
        return "not attached to any list"
    if _address(node) == 0:
        return "at the end"
    return _on(_address(node), node.GetType().GetPointeeType(), value)


def adapted_summary(value, internal_dict):
    """std::reverse_iterator over the list's iterator: it stands on the node before its base's."""
    base = _member(value, "current")
    node = _member(base, "node")
    owner = _member(base, "list")
    if _address(owner) == 0:
        return "not attached to any list"
    owner = owner.Dereference().GetNonSyntheticValue()
    error = lldb.SBError()
    first = owner.GetChildMemberWithName("first").GetValueAsUnsigned(error, 0)
    last = owner.GetChildMemberWithName("last").GetValueAsUnsigned(error, 0)
    if error.Fail():
        return "of a list that cannot be read at 0x%x" % _address(_member(base, "list"))
    if _address(node) == first:
        return "at the end"
    node_type = node.GetType().GetPointeeType()
    if _address(node) == 0:
        return _on(last, node_type, value)
    read = _read_node(value, _address(node), node_type)
    if read is None:
        return "after a node that cannot be read at 0x%x" % _address(node)
    return _on(read[2], node_type, value)


# The list's iterator types (the category argument only brings namespace std into lookup), and
# the standard's reverse adaptor over its forward ones, as lldb may spell them.
_CATEGORY_ARGUMENT = r"(, ?std::bidirectional_iterator_tag)?"
_ITERATOR = r"^dll::DLL::Iterator<(true|false)(, ?(true|false))?%s>$" % _CATEGORY_ARGUMENT
_FORWARD = r"dll::DLL::Iterator<(true|false)(, ?false)?%s>" % _CATEGORY_ARGUMENT
_ADAPTED = r"^std::(__1::)?reverse_iterator<(dll::DLL::(const_)?iterator|%s) ?>$" % _FORWARD


def __lldb_init_module(debugger, internal_dict):
    """Called by `command script import`: registers every formatter and enables them."""
    category = debugger.CreateCategory(CATEGORY)
    hide = lldb.eTypeOptionHideChildren | lldb.eTypeOptionCascade

    def summary(regex, function, options=lldb.eTypeOptionCascade):
        formatter = lldb.SBTypeSummary.CreateWithFunctionName(__name__ + "." + function, options)
        category.AddTypeSummary(lldb.SBTypeNameSpecifier(regex, True), formatter)

    summary("^dll::DLL$", "list_summary")
    category.AddTypeSynthetic(
        lldb.SBTypeNameSpecifier("^dll::DLL$", True),
        lldb.SBTypeSynthetic.CreateWithClassName(__name__ + ".ListChildren",
                                                 lldb.eTypeOptionCascade))
    summary("^dll::Node$", "node_summary", hide)
    summary(_ITERATOR, "iterator_summary", hide)
    summary(_ADAPTED, "adapted_summary", hide)
    category.SetEnabled(True)
