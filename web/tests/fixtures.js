// Hand-made traces, as the module records them, for the page's pure parts to be tested without
// it: each step its event, its line, the line that runs next, and its frames with their
// variables.
'use strict';

const file = 'DoubleEndedLinkedList.hpp';

// A trace from steps given as [event, frames], frames as [function, line, { name: value }]
// (a pointer's value an address or null, written as { to }): each step's line is its innermost
// frame's, and next is the following step's.
function traceOf(made, facts) {
    const steps = made.map(([event, frames]) => {
        const shaped = frames.map(([fn, line, variables = {}]) => ({
            function: fn, file, line,
            variables: Object.entries(variables).map(([name, value]) => (typeof value === 'object' && value !== null
                ? { name, pointer: true, value: value.to } : { name, pointer: false, value })),
        }));
        const inner = shaped[shaped.length - 1];
        return {
            kind: 'reached', node: null, list: null, field: null, before: null, after: null, index: null, array: null,
            cells: null, test: null, outcome: null, left: null, right: null, ...event,
            file: inner.file, line: inner.line, next: null, frames: shaped,
        };
    });
    for (let k = 0; k + 1 < steps.length; ++k) steps[k].next = { file: steps[k + 1].file, line: steps[k + 1].line };
    return { recorded: true, count: steps.length, bound: 20000, facts, steps };
}

const to = (address) => ({ to: address });
const list = (nodes) => {
    const [first, last] = [nodes.length ? nodes[0][0] : null, nodes.length ? nodes[nodes.length - 1][0] : null];
    return {
        length: nodes.length, first, last, summary: false,
        nodes: nodes.map(([address, data], i) => ({ address, data, next: i + 1 < nodes.length ? nodes[i + 1][0] : null, prev: i > 0 ? nodes[i - 1][0] : null })),
    };
};

// deletePosition(1) on 10 -> 20 -> 30 at 0x10, 0x20, 0x30: the bounds, the walk, unlink's four
// writes, and release's two (the first of them writes the null already there) and its free.
function deletePosition1() {
    const before = { A: list([[0x10, 10], [0x20, 20], [0x30, 30]]), B: list([]) };
    const dp = (line, variables) => ['deletePosition', line, variables];
    const inUnlink = (line) => [dp(320, { node: to(0x20) }), ['destroy', 601], ['unlink', line, { head: to(0x20), tail: to(0x20), prev: to(0x10), next: to(0x30) }]];
    const inRelease = (line, head) => [dp(320, { node: to(0x20) }), ['destroy', 602], ['release', line, { head: to(head), next: to(null) }]];
    const trace = traceOf([
        [{ kind: 'decided', test: 'index < 0', outcome: false, left: 1, right: 0 }, [dp(310, {})]],
        [{ kind: 'decided', test: 'index >= length', outcome: false, left: 1, right: 3 }, [dp(310, {})]],
        [{ kind: 'decided', test: 'index != length - 1', outcome: true, left: 1, right: 2 }, [dp(315, { node: to(0x30) })]],
        [{ kind: 'reached', node: 0x10 }, [dp(316, { node: to(0x30) })]],
        [{ kind: 'reached', node: 0x20 }, [dp(318, { node: to(0x10), i: 0 })]],
        [{ kind: 'wrote', node: 0x10, field: 'next', before: 0x20, after: 0x30 }, inUnlink(583)],
        [{ kind: 'wrote', node: 0x30, field: 'prev', before: 0x20, after: 0x10 }, inUnlink(584)],
        [{ kind: 'wrote', node: 0x20, field: 'next', before: 0x30, after: null }, inUnlink(585)],
        [{ kind: 'wrote', list: 'A', field: 'length', before: 3, after: 2 }, inUnlink(586)],
        [{ kind: 'wrote', node: 0x20, field: 'next', before: null, after: null }, inRelease(612, 0x20)],
        [{ kind: 'wrote', node: 0x20, field: 'prev', before: 0x10, after: null }, inRelease(613, 0x20)],
        [{ kind: 'freed', node: 0x20 }, inRelease(614, 0x20)],
    ], { made: 0, freed: 1, written: 5, unchanged: 1 });
    return { before, trace, member: { name: 'deletePosition', which: 'A', values: [1], text: 'A.deletePosition(1)' } };
}

// merge of A = 1 -> 4 and B = 2: a decision by comp, a walk step of merge's own, then link's
// writes, then merge's own step again after link has returned.
function merge() {
    const before = { A: list([[0x10, 1], [0x20, 4]]), B: list([[0x90, 2]]) };
    const mg = (line, variables) => ['merge', line, variables];
    const inLink = (line) => [mg(209, { ours: to(0x20) }), ['link', line, { head: to(0x90), tail: to(0x90), prev: to(0x10), next: to(0x20) }]];
    const trace = traceOf([
        [{ kind: 'decided', test: '!comp(other.first->data, ours->data)', outcome: true, left: 2, right: 1 }, [mg(207, { ours: to(0x10) })]],
        [{ kind: 'reached', node: 0x20 }, [mg(208, { ours: to(0x10) })]],
        [{ kind: 'decided', test: '!comp(other.first->data, ours->data)', outcome: false, left: 2, right: 4 }, [mg(207, { ours: to(0x20), tail: to(0x90), count: 1 })]],
        [{ kind: 'wrote', node: 0x90, field: 'prev', before: null, after: 0x10 }, inLink(570)],
        [{ kind: 'wrote', node: 0x90, field: 'next', before: null, after: 0x20 }, inLink(571)],
        [{ kind: 'wrote', node: 0x10, field: 'next', before: 0x20, after: 0x90 }, inLink(572)],
        [{ kind: 'wrote', node: 0x20, field: 'prev', before: 0x10, after: 0x90 }, inLink(573)],
        [{ kind: 'reached', node: 0x20 }, [mg(208, { ours: to(0x90) })]],
        [{ kind: 'wrote', list: 'B', field: 'first', before: 0x90, after: null }, [mg(215, { ours: to(null) })]],
    ], { made: 0, freed: 0, written: 5, unchanged: 0 });
    return { before, trace, member: { name: 'merge', which: null, values: [], text: 'A.merge(B)' } };
}

// sort() of 3 -> 1 -> 2: its entries array made, filled by gather, sorted, and read by relink.
function sort() {
    const before = { A: list([[0x10, 3], [0x20, 1], [0x30, 2]]), B: list([]) };
    const so = (line, variables = {}) => ['sort', line, variables];
    const cell = (index, after) => [{ kind: 'wrote', array: 'entries', field: 'cell', index, before: null, after },
        [so(127), ['gather', 140, { node: to(after) }]]];
    const trace = traceOf([
        [{ kind: 'made', array: 'entries', after: 3 }, [so(126)]],
        cell(0, 0x10), cell(1, 0x20), cell(2, 0x30),
        [{ kind: 'sorted', array: 'entries', cells: { before: [0x10, 0x20, 0x30], after: [0x20, 0x30, 0x10] } }, [so(128)]],
        [{ kind: 'wrote', list: 'A', field: 'first', before: 0x10, after: 0x20 }, [so(129), ['relink', 150]]],
        [{ kind: 'freed', array: 'entries' }, [so(130)]],
    ], { made: 0, freed: 0, written: 1, unchanged: 0 });
    return { before, trace, member: { name: 'sort', which: 'A', values: [], text: 'A.sort()' } };
}

module.exports = { traceOf, list, deletePosition1, merge, sort, file };
