// Learners' members as learners write them, each with what a build and a run of it must find:
// the verdict, the kinds of finding (and the line, where a finding has one) it must get, and the
// writes that cannot be drawn (unseen, by line). list and args are the learner's own case. The
// rewrite's tests build each; the exercise's end-to-end test runs each.
'use strict';

const exercises = [
    {
        name: 'deletePosition, walked with a for and relinked by hand',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; i++)
        node = node->nextNode;
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    delete node;
    length--;
}
`,
        verdict: 'right',
        findings: [],
        unseen: [],
    },
    {
        name: 'deletePosition, counted with a while and relinked through a choice of fields',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [2],
        text: `void deletePosition(int index) {
    if (index < 0 || index > length - 1) {
        std::cout << "Invalid Index" << std::endl;
        return;
    }
    Node* temp = this->first;
    int count = 0;
    while (count != index) {
        temp = temp->nextNode;
        ++count;
    }
    Node* before = temp->prevNode;
    Node* after = temp->nextNode;
    (before ? before->nextNode : first) = after;
    (after ? after->prevNode : last) = before;
    delete temp;
    this->length -= 1;
}
`,
        verdict: 'right',
        findings: [],
        unseen: [],
    },
    {
        name: 'deletePosition that unlinks the node and never frees it',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* temp = first;
    for (int i = 0; i < index; ++i)
        temp = temp->nextNode;
    Node* before = temp->prevNode;
    Node* after = temp->nextNode;
    (before ? before->nextNode : first) = after;
    (after ? after->prevNode : last) = before;
    length--;
}
`,
        verdict: 'wrong',
        // The node leaves the list on line 11, where the walk from first last reached it.
        findings: [{ kind: 'leak', line: 11 }],
        unseen: [],
    },
    {
        name: 'deletePosition that forgets the back link of the node after',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; i++)
        node = node->nextNode;
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode == nullptr)
        last = node->prevNode;
    delete node;
    length--;
}
`,
        verdict: 'wrong',
        // 30's prevNode still holds the freed 20: a broken back link, after the call.
        findings: [{ kind: 'link', line: null }],
        unseen: [],
    },
    {
        name: 'deletePosition that lets index be length and follows null past the end',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [3],
        text: `void deletePosition(int index) {
    if (index < 0 || index > length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; i++)
        node = node->nextNode;
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    delete node;
    length--;
}
`,
        verdict: 'stopped',
        findings: [{ kind: 'null', line: 9 }],
        unseen: [],
    },
    {
        name: 'deletePosition that reads the node after deleting it',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; i++)
        node = node->nextNode;
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    delete node;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    length--;
}
`,
        verdict: 'stopped',
        findings: [{ kind: 'freed', line: 14 }],
        unseen: [],
    },
    {
        name: 'deletePosition whose walk never counts, and so loops for ever',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    int i = 0;
    while (i < index) {
        if (node->nextNode != nullptr)
            node = node->nextNode;
    }
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    delete node;
    length--;
}
`,
        verdict: 'stopped',
        findings: [{ kind: 'loop', line: 8 }],
        unseen: [],
    },
    {
        name: 'deletePosition through a helper that recurses for ever',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [1],
        text: `Node* walkTo(int index) {
    if (index == 0)
        return first;
    return walkTo(index)->nextNode;
}

void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = walkTo(index);
    if (node->prevNode != nullptr)
        node->prevNode->nextNode = node->nextNode;
    else
        first = node->nextNode;
    if (node->nextNode != nullptr)
        node->nextNode->prevNode = node->prevNode;
    else
        last = node->prevNode;
    delete node;
    length--;
}
`,
        verdict: 'stopped',
        findings: [{ kind: 'recursion', line: 4 }],
        unseen: [],
    },
    {
        name: 'deletePosition that writes the links through references to them',
        member: 'deletePosition',
        list: [10, 20, 30],
        args: [0],
        text: `void deletePosition(int index) {
    if (index < 0 || index >= length) {
        std::cout << "Invalid Index\\n";
        return;
    }
    Node* node = first;
    for (int i = 0; i < index; ++i)
        node = node->nextNode;
    Node*& before = node->prevNode != nullptr ? node->prevNode->nextNode : first;
    Node*& after = node->nextNode != nullptr ? node->nextNode->prevNode : last;
    before = node->nextNode;
    after = node->prevNode;
    delete node;
    --length;
}
`,
        verdict: 'right',
        findings: [],
        unseen: [11, 12],
    },
    {
        name: 'reverse with std::swap, stepping on along the link that was prevNode',
        member: 'reverse',
        list: [10, 20, 30],
        args: [],
        text: `void reverse() noexcept {
    Node* node = first;
    while (node != nullptr) {
        std::swap(node->nextNode, node->prevNode);
        node = node->prevNode;
    }
    std::swap(first, last);
}
`,
        verdict: 'right',
        findings: [],
        unseen: [],
    },
    {
        name: 'reverse with temporaries',
        member: 'reverse',
        list: [10, 20, 30],
        args: [],
        text: `void reverse() noexcept {
    Node* current = first;
    Node* temp = nullptr;
    while (current != NULL) {
        temp = current->prevNode;
        current->prevNode = current->nextNode;
        current->nextNode = temp;
        current = current->prevNode;
    }
    temp = first;
    first = last;
    last = temp;
}
`,
        verdict: 'right',
        findings: [],
        unseen: [],
    },
    {
        name: 'reverse that steps along the swapped link, and so stops after one node',
        member: 'reverse',
        list: [10, 20, 30],
        args: [],
        text: `void reverse() noexcept {
    Node* node = first;
    while (node != nullptr) {
        std::swap(node->nextNode, node->prevNode);
        node = node->nextNode;
    }
    std::swap(first, last);
}
`,
        verdict: 'wrong',
        // From the new first, 30, the list reads [30] alone.
        findings: [{ kind: 'list', line: null }],
        unseen: [],
    },
    {
        name: 'reverse that relinks every node and forgets last',
        member: 'reverse',
        list: [10, 20, 30],
        args: [],
        text: `void reverse() noexcept {
    Node* node = first;
    Node* previous = nullptr;
    while (node != nullptr) {
        Node* next = node->nextNode;
        node->nextNode = previous;
        node->prevNode = next;
        previous = node;
        node = next;
    }
    first = previous;
}
`,
        verdict: 'wrong',
        // The values read right from first; last still stands on 30, now the first node.
        findings: [{ kind: 'link', line: null }],
        unseen: [],
    },
    {
        name: 'reverse that counts first, in a loop that never steps and does nothing else',
        member: 'reverse',
        list: [10, 20, 30],
        args: [],
        // An endless loop with no effect, which an optimizer may take as never run: only the
        // step limit stops it.
        text: `void reverse() noexcept {
    int count = 0;
    for (Node* node = first; node != nullptr; node->nextNode)
        ++count;
    if (count < 2)
        return;
    Node* node = first;
    while (node != nullptr) {
        std::swap(node->nextNode, node->prevNode);
        node = node->prevNode;
    }
    std::swap(first, last);
}
`,
        verdict: 'stopped',
        findings: [{ kind: 'loop', line: 3 }],
        unseen: [],
    },
];

module.exports = { exercises };
