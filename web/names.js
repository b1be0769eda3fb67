// How every part of the page names what it shows, said once: an address as hex (null as the
// code names it), the fields that hold an address, and a count with its noun. A classic script,
// loaded before the others; Node requires it.
(function (exports) {
    'use strict';

    // An address as the drawing's attributes, the tags and the write line give it.
    const hex = (address) => (address === null ? 'null' : `0x${address.toString(16)}`);

    // The fields whose value is an address, a node's and a list's.
    const links = new Set(['next', 'prev', 'first', 'last']);

    const plural = (count, one, many = `${one}s`) => `${count.toLocaleString('en')} ${count === 1 ? one : many}`;

    Object.assign(exports, { hex, links, plural });
})(typeof module === 'object' ? module.exports : (window.listNames = {}));
