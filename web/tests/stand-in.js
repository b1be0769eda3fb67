// A stand-in for web/exercise/runner.cpp, for the toolchain's tests and benchmark: the list from
// argv, the learner's member called, the list after it printed as JSON; or, by its first
// argument, a program that stops as a learner's may (exit status, a trap, standard error, a loop
// that writes forever, one that never calls out).
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

const standIn = `#include <cstdlib>
#include <cstring>
#include <iostream>
extern "C" void* __cxa_allocate_exception(unsigned long) { std::abort(); }
extern "C" void __cxa_throw(void*, void*, void (*)(void*)) { std::abort(); }
#include "DoubleEndedLinkedList.hpp"
extern "C" dll::DLL* dll_yours_make();
extern "C" void dll_yours_call(dll::DLL* list, int arg);
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
    if (argc > 1 && std::strcmp(argv[1], "abort") == 0) std::abort();
    if (argc > 1 && std::strcmp(argv[1], "stderr") == 0) { std::cerr << "to stderr\\n"; return 0; }
    if (argc > 1 && std::strcmp(argv[1], "spin") == 0) { for (;;) std::cout << "spin" << std::endl; }
    if (argc > 1 && std::strcmp(argv[1], "quiet") == 0) { volatile unsigned n = 0; for (;;) n = n + 1; }
    DLL& list = *dll_yours_make();
    for (int i = 2; i < argc; ++i) list.insert(std::atoi(argv[i]));
    dll_yours_call(&list, std::atoi(argv[1]));
    std::cout << "{\\"after\\":[";
    const char* comma = "";
    for (int value : list) { std::cout << comma << value; comma = ","; }
    std::cout << "],\\"length\\":" << list.size() << "}\\n";
}
`;

function files() {
    const given = { 'runner.cpp': standIn };
    for (const name of fs.readdirSync(root))
        if (/^DoubleEndedLinkedList.*\.hpp$/.test(name))
            given[name] = fs.readFileSync(path.join(root, name), 'utf8');
    return given;
}

// exercise.inc as the pipeline writes it: the member the program calls, the learner's lines
// named yours.cpp from line 1.
const exercise = (text) => `#define DLL_YOURS twice\n#line 1 "yours.cpp"\n${text}\n`;

const twice = `void twice(int value) {
    push(value);
    insert(value);
}
void push(int value) { insert(value); }`;

module.exports = { standIn, files, exercise, twice };
