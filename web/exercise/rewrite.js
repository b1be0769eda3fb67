// A learner's member made to record its work as the header's own members do: from clang's JSON
// dump of the build that included it, every write of a node's or the list's fields, every node
// made or freed, every step of a walk, every test and every local goes through the observation
// macros (DoubleEndedLinkedListObserve.hpp), and every node read through DLL_LIVE, which the
// exercise's runner defines. Only text is inserted, each piece on the line it belongs to, so that
// __LINE__ stays the learner's line. What cannot be recorded so is reported, never passed over.
// A classic script, so that the page opens from disk; Node requires it.
(function (exports) {
    'use strict';

    const learnerFile = 'yours.cpp';

    // --- Where a node is: clang writes a location's file and line only when they change from
    // the location written before it, so every location is read in the order of the document.

    function documentsOf(ast) {
        if (typeof ast === 'string') {
            // -ast-dump-filter writes one document per declaration, one after another.
            return ast.split(/\n(?=\{\n)/).filter((piece) => piece.trim() !== '').map((piece) => JSON.parse(piece));
        }
        return Array.isArray(ast) ? ast : [ast];
    }

    function readLocations(documents) {
        const state = { file: null, line: 0 };
        const deltas = new Map();
        let ours = null; // the file the learner's text was read from, as clang names it
        const bare = (loc) => {
            if (loc.file !== undefined) state.file = loc.file;
            if (loc.line !== undefined) state.line = loc.line;
            loc.$file = state.file;
            loc.$line = state.line;
            if (loc.presumedFile === learnerFile) ours = state.file;
            if (loc.presumedLine !== undefined && ours === state.file) {
                const delta = state.line - loc.presumedLine;
                deltas.set(delta, (deltas.get(delta) || 0) + 1);
            }
        };
        const one = (loc) => {
            if (loc === undefined || loc === null) return;
            if (loc.spellingLoc !== undefined || loc.expansionLoc !== undefined) {
                if (loc.spellingLoc !== undefined) bare(loc.spellingLoc);
                if (loc.expansionLoc !== undefined) bare(loc.expansionLoc);
            } else if (loc.offset !== undefined) {
                bare(loc);
            }
        };
        const visit = (node) => {
            if (node === null || typeof node !== 'object') return;
            one(node.loc);
            if (node.range !== undefined) {
                one(node.range.begin);
                one(node.range.end);
            }
            if (node.inner !== undefined) for (const child of node.inner) visit(child);
        };
        for (const document of documents) visit(document);
        let delta = 2; // exercise.inc's own lines before the learner's
        let seen = 0;
        for (const [each, count] of deltas) {
            if (count > seen) {
                delta = each;
                seen = count;
            }
        }
        return { ours, delta };
    }

    // The learner's text by line, to turn clang's line and column (in bytes) into an index.
    function textIndex(text) {
        const starts = [0];
        for (let i = 0; i < text.length; ++i) if (text[i] === '\n') starts.push(i + 1);
        const encoder = new TextEncoder();
        return {
            at(line, column) {
                if (line < 1 || line > starts.length) return null;
                const start = starts[line - 1];
                const end = line < starts.length ? starts[line] - 1 : text.length;
                let bytes = column - 1;
                let i = start;
                while (bytes > 0 && i < end) {
                    const code = text.codePointAt(i);
                    bytes -= encoder.encode(String.fromCodePoint(code)).length;
                    i += code > 0xffff ? 2 : 1;
                }
                return bytes > 0 ? end : i;
            },
            lineOf(index) {
                let low = 0;
                let high = starts.length - 1;
                while (low < high) {
                    const middle = (low + high + 1) >> 1;
                    if (starts[middle] <= index) low = middle;
                    else high = middle - 1;
                }
                return { line: low + 1, column: index - starts[low] + 1 };
            },
        };
    }

    // --- The nodes of the learner's functions, each with its place in the text

    function placer(text, where) {
        const index = textIndex(text);
        const point = (loc) => {
            if (loc === undefined) return null;
            const at = loc.expansionLoc !== undefined ? loc.expansionLoc : loc;
            if (at.$file !== where.ours || at.$file === null) return null;
            const line = at.$line - where.delta;
            const begin = index.at(line, at.col);
            if (begin === null) return null;
            return { begin, end: index.at(line, at.col + at.tokLen) };
        };
        return {
            place(node) {
                if (node.range === undefined) return null;
                const begin = point(node.range.begin);
                const end = point(node.range.end);
                if (begin === null || end === null) return null;
                return { begin: begin.begin, end: end.end };
            },
            point,
            lineOf: index.lineOf,
        };
    }

    const typeOf = (node) => (node && node.type ? node.type.qualType : '');
    const isNodePointer = (type) => /^(const )?(::)?(dll::)?Node \*( ?const)?$/.test(type);
    const isNode = (type) => /^(const )?(::)?(dll::)?Node$/.test(type);
    const isList = (type) => /^(const )?(::)?(dll::)?DLL( \*( ?const)?| &)?$/.test(type);
    const isReference = (type) => /&$/.test(type) && !/^const /.test(type);
    const integral = /^(const )?(unsigned |signed )?(bool|char|short|int|long|long long|unsigned|long int|short int|long long int|(std::)?(size_t|ptrdiff_t|intptr_t|uintptr_t))$/;
    const isWatchable = (type) => integral.test(type) || (/\*( ?const)?$/.test(type) && !/[()[\]]/.test(type));
    // The type as DLL_VAR takes it: Node * -> Node*.
    const spelled = (type) => type.replace(/ \*/g, '*').replace(/\*const/g, '* const');

    const implicit = new Set(['ImplicitCastExpr', 'ExprWithCleanups', 'MaterializeTemporaryExpr', 'ConstantExpr', 'CXXBindTemporaryExpr']);
    function bare(node) {
        while (node && (implicit.has(node.kind) || node.kind === 'ParenExpr') && node.inner) node = node.inner[0];
        return node;
    }
    function unwrapped(node) {
        while (node && implicit.has(node.kind) && node.inner) node = node.inner[0];
        return node;
    }

    // A field of a node, or of a list: what a write must go through DLL_WRITE for.
    function isNodeField(node) {
        if (!node || node.kind !== 'MemberExpr' || !['data', 'nextNode', 'prevNode'].includes(node.name)) return false;
        const base = typeOf(node.inner && node.inner[0]);
        return node.isArrow ? isNodePointer(base) : isNode(base);
    }
    function isListField(node) {
        if (!node || node.kind !== 'MemberExpr' || !['first', 'last', 'length'].includes(node.name)) return false;
        return isList(typeOf(node.inner && node.inner[0]));
    }
    const isField = (node) => isNodeField(node) || isListField(node);
    // A field, or a choice of two fields: (prev ? prev->nextNode : first).
    function isFieldTarget(node) {
        node = bare(node);
        if (isField(node)) return true;
        if (node && node.kind === 'ConditionalOperator') return isFieldTarget(node.inner[1]) && isFieldTarget(node.inner[2]);
        return false;
    }
    function touchesField(node) {
        node = bare(node);
        if (isField(node)) return true;
        return !!node && node.kind === 'ConditionalOperator' && (touchesField(node.inner[1]) || touchesField(node.inner[2]));
    }

    const comparisons = new Set(['==', '!=', '<', '<=', '>', '>=']);
    // DLL_DECIDE's decomposer takes `a < b` apart as (Decompose {} ->* a) < b: the left side must
    // bind tighter than ->*, and each side must compare as it is (NULL or 0 to a pointer does not).
    function isPlainComparison(node) {
        if (!node || node.kind !== 'BinaryOperator' || !comparisons.has(node.opcode)) return false;
        const left = unwrapped(node.inner[0]);
        if (['BinaryOperator', 'CompoundAssignOperator', 'ConditionalOperator', 'BinaryConditionalOperator'].includes(left.kind)) return false;
        for (const side of node.inner) {
            const cast = side.kind === 'ImplicitCastExpr' && side.castKind === 'NullToPointer';
            if (cast && unwrapped(side.inner[0]).kind !== 'CXXNullPtrLiteralExpr') return false;
        }
        return true;
    }

    // A test that is one term, which the decomposer takes whole.
    const single = new Set(['DeclRefExpr', 'MemberExpr', 'CallExpr', 'CXXMemberCallExpr', 'ParenExpr', 'CXXBoolLiteralExpr', 'IntegerLiteral']);

    const functionKinds = new Set(['CXXMethodDecl', 'FunctionDecl', 'CXXConstructorDecl', 'CXXDestructorDecl', 'CXXConversionDecl']);
    const statementKinds = new Set(['CompoundStmt', 'IfStmt', 'WhileStmt', 'DoStmt', 'ForStmt', 'SwitchStmt', 'CaseStmt', 'DefaultStmt', 'LabelStmt', 'CXXForRangeStmt', 'AttributedStmt']);

    // The condition among a statement's children, or null.
    function conditionOf(node) {
        const inner = node.inner || [];
        switch (node.kind) {
            case 'IfStmt':
                return node.hasVar ? null : inner[(node.hasInit ? 1 : 0)];
            case 'WhileStmt':
                return node.hasVar ? null : inner[0];
            case 'DoStmt':
                return inner[1];
            case 'ForStmt':
                return inner[1] && inner[1].kind ? null : inner[2];
            case 'ConditionalOperator':
                return inner[0];
            default:
                return null;
        }
    }

    function reasonText(line, reason) {
        return `line ${line}: ${reason} is not drawn`;
    }

    // --- The rewrite

    function rewrite(text, ast) {
        const documents = documentsOf(ast);
        const where = readLocations(documents);
        const places = placer(text, where);
        const place = (node) => (node ? (node.$place === undefined ? (node.$place = places.place(node)) : node.$place) : null);

        const points = [];
        const unseen = [];
        const seenUnseen = new Set();
        let serial = 0;
        const wrap = (range, open, close) => {
            if (range === null) return;
            const span = range.end - range.begin;
            const id = serial++;
            points.push({ at: range.begin, phase: 1, span, id, text: open, skip: 0 });
            points.push({ at: range.end, phase: 0, span, id, text: close, skip: 0 });
        };
        const replace = (begin, end, by) => {
            points.push({ at: begin, phase: 2, span: 0, id: serial++, text: by, skip: end - begin });
        };
        const report = (node, reason) => {
            const range = place(node);
            if (range === null) return;
            const { line, column } = places.lineOf(range.begin);
            const key = `${line}:${column}:${reason}`;
            if (seenUnseen.has(key)) return;
            seenUnseen.add(key);
            unseen.push({ kind: 'unseen', line, column, text: reasonText(line, reason) });
        };
        const slice = (node) => {
            const range = place(node);
            return range === null ? '' : text.slice(range.begin, range.end).replace(/\s*\n\s*/g, ' ');
        };

        // The learner's functions: declarations placed in the learner's text, with a body.
        const functions = [];
        const seenFunctions = new Set();
        const findFunctions = (node) => {
            if (!node || typeof node !== 'object') return;
            if (functionKinds.has(node.kind) && !node.isImplicit) {
                const body = (node.inner || []).find((child) => child.kind === 'CompoundStmt');
                if (body !== undefined && place(body) !== null && !seenFunctions.has(node.id)) {
                    seenFunctions.add(node.id);
                    functions.push({ decl: node, body });
                }
                return;
            }
            for (const child of node.inner || []) findFunctions(child);
        };
        for (const document of documents) findFunctions(document);

        // The variables the functions declare, and those a reference or an address lets out:
        // a Watched local cannot be bound to a Node*& or an int&, nor have its address taken.
        const variables = new Map();
        const escaped = new Set();
        const collect = (node, parents) => {
            if (!node || typeof node !== 'object' || node.kind === undefined) return;
            if (node.kind === 'VarDecl' || node.kind === 'ParmVarDecl') variables.set(node.id, node);
            if (node.kind === 'DeclRefExpr' && node.referencedDecl && node.referencedDecl.kind === 'VarDecl') {
                let i = parents.length - 1;
                while (i >= 0 && parents[i].kind === 'ParenExpr') --i;
                const parent = parents[i];
                const child = i + 1 < parents.length ? parents[i + 1] : node;
                let free = true;
                // A lambda's capture by reference is the variable itself; one by copy copies it.
                if (parent === undefined || parent.kind === 'LambdaExpr') free = true;
                else if (parent.kind === 'ImplicitCastExpr') free = parent.valueCategory !== 'lvalue' && parent.valueCategory !== 'xvalue' && !(i > 0 && parents[i - 1].kind === 'LambdaExpr');
                else if (parent.kind === 'UnaryOperator') free = parent.opcode !== '&';
                else if (['CallExpr', 'CXXMemberCallExpr', 'CXXOperatorCallExpr', 'CXXConstructExpr', 'ReturnStmt', 'VarDecl', 'InitListExpr', 'CXXStdInitializerListExpr'].includes(parent.kind)) free = false;
                else if (parent.kind === 'ConditionalOperator') free = parent.valueCategory !== 'lvalue';
                else if (parent.kind === 'BinaryOperator' && parent.opcode === ',') free = parent.inner[0] === child;
                if (!free) escaped.add(node.referencedDecl.id);
            }
            parents.push(node);
            for (const child of node.inner || []) collect(child, parents);
            parents.pop();
        };
        for (const { decl } of functions) collect(decl, []);

        const variableOf = (node) => {
            node = bare(node);
            if (!node || node.kind !== 'DeclRefExpr' || !node.referencedDecl) return null;
            return variables.get(node.referencedDecl.id) || null;
        };
        const watched = new Set();
        // A reference bound to another local only renames it.
        const aliasesLocal = (variable) => {
            const init = variable.kind === 'VarDecl' && variable.inner ? bare(variable.inner[0]) : null;
            const target = init ? variableOf(init) : null;
            return target !== null && !isReference(typeOf(target));
        };
        const throughReference = (node) => {
            const variable = variableOf(node);
            return variable !== null && isReference(typeOf(variable)) && !aliasesLocal(variable);
        };
        const isWatched = (node) => {
            const variable = variableOf(node);
            return variable !== null && watched.has(variable.id);
        };

        // What a write that the macros cannot take is, or null.
        function holeIn(target) {
            const node = bare(target);
            if (!node) return null;
            if (isNode(typeOf(node))) return 'a copy of a whole node';
            if (touchesField(node)) return 'a write through a reference';
            if (throughReference(node)) return 'a write through a reference';
            if (node.kind === 'UnaryOperator' && node.opcode === '*') return 'a write through a pointer to a field';
            if (node.kind === 'ArraySubscriptExpr') {
                const base = node.inner && node.inner[0];
                const decayed = base && base.kind === 'ImplicitCastExpr' && base.castKind === 'ArrayToPointerDecay';
                return decayed ? null : 'a write through a pointer to a field';
            }
            if (['CallExpr', 'CXXMemberCallExpr', 'CXXOperatorCallExpr'].includes(node.kind)) return 'a write through a reference';
            return null;
        }

        // Whether the value of an expression is thrown away: a statement, a for's step, a comma's
        // left side.
        function unused(parents, node) {
            let i = parents.length - 1;
            let child = node;
            while (i >= 0 && (parents[i].kind === 'ParenExpr' || parents[i].kind === 'ExprWithCleanups')) child = parents[i--];
            const parent = parents[i];
            if (parent === undefined) return true;
            if (statementKinds.has(parent.kind)) {
                if (conditionOf(parent) === child) return false;
                if (parent.kind === 'SwitchStmt' && parent.inner.indexOf(child) !== parent.inner.length - 1) return false;
                return true;
            }
            if (parent.kind === 'BinaryOperator' && parent.opcode === ',') return parent.inner[0] === child || unused(parents.slice(0, i), parent);
            if ((parent.kind === 'CStyleCastExpr' || parent.kind === 'CXXFunctionalCastExpr' || parent.kind === 'CXXStaticCastExpr') && parent.castKind === 'ToVoid') return true;
            return false;
        }

        // A test, or each side of an && or ||, through DLL_DECIDE.
        function decide(condition) {
            const node = unwrapped(condition);
            if (node && node.kind === 'BinaryOperator' && (node.opcode === '&&' || node.opcode === '||')) {
                decide(node.inner[0]);
                decide(node.inner[1]);
                return;
            }
            if (node && node.kind === 'ParenExpr') {
                const inner = unwrapped(node.inner[0]);
                if (inner && inner.kind === 'BinaryOperator' && (inner.opcode === '&&' || inner.opcode === '||')) {
                    decide(inner);
                    return;
                }
            }
            const range = place(condition);
            if (isPlainComparison(node) || (node && single.has(node.kind))) wrap(range, 'DLL_DECIDE(', ')');
            else wrap(range, 'DLL_DECIDE((', '))');
        }

        // The text after a position, past blanks and comments, up to the next of `wanted`.
        function findToken(from, wanted) {
            let i = from;
            while (i < text.length) {
                if (text.startsWith('//', i)) i = text.indexOf('\n', i) < 0 ? text.length : text.indexOf('\n', i);
                else if (text.startsWith('/*', i)) i = text.indexOf('*/', i + 2) < 0 ? text.length : text.indexOf('*/', i + 2) + 2;
                else if (text[i] === wanted) return i;
                else ++i;
            }
            return -1;
        }

        // The operator's token between an operand and what follows it.
        function tokenBetween(from, to, token) {
            const at = text.indexOf(token, from);
            return at >= 0 && at + token.length <= to ? at : -1;
        }

        // Each local's declaration: DLL_VAR(T, name) = init, several declarators split on their
        // line. In a for's first part, where no `;` may split them, several stay unwatched.
        function declare(statement, parents) {
            const decls = (statement.inner || []).filter((child) => child.kind === 'VarDecl');
            if (decls.length === 0) return;
            const inFor = parents.length > 0 && parents[parents.length - 1].kind === 'ForStmt' && parents[parents.length - 1].inner[0] === statement;
            const watch = decls.map((decl) => decl.name && isWatchable(typeOf(decl)) && !decl.storageClass && !escaped.has(decl.id) && place(decl) !== null);
            if (!watch.some(Boolean) || (inFor && decls.length > 1)) return;
            const spellable = decls.every((decl, i) => watch[i] || (!/[()[\]]/.test(typeOf(decl)) && !/^auto\b/.test(typeOf(decl))));
            if (!spellable) return;
            let previousEnd = null;
            decls.forEach((decl, i) => {
                const range = place(decl);
                const name = places.point(decl.loc);
                if (range === null || name === null) return;
                const type = spelled(typeOf(decl));
                const declared = watch[i] ? `DLL_VAR(${type}, ${decl.name})` : `${type} ${decl.name}`;
                if (watch[i]) watched.add(decl.id);
                if (i === 0) replace(range.begin, name.end, declared);
                else replace(previousEnd, name.end, `; ${declared}`);
                if (watch[i] && !decl.init) wrap({ begin: name.end, end: name.end }, '', ` = static_cast<${type}>(0)`);
                else if (watch[i] && (decl.init === 'call' || decl.init === 'list')) wrap({ begin: name.end, end: name.end }, '', ' = ');
                // A call's parentheses are the declarator's, not its initializer's.
                previousEnd = decl.init === 'call' ? findToken(range.end, ')') + 1 : range.end;
            });
        }

        // A walk step: a link, or an end of the list, read into a Node* variable (whose type
        // leaves out data and length).
        function isStep(value) {
            return isField(bare(value));
        }

        function visit(node, parents) {
            if (!node || typeof node !== 'object' || node.kind === undefined) return;
            const range = place(node);
            const inner = node.inner || [];
            const condition = conditionOf(node);
            if (condition && condition.kind !== undefined) decide(condition);

            switch (node.kind) {
                case 'ForStmt':
                    if (!(inner[2] && inner[2].kind) && !(inner[1] && inner[1].kind) && range !== null) {
                        // for (;;): its test is made explicit, so that it ticks too.
                        const init = inner[0] && inner[0].kind ? place(inner[0]) : null;
                        let from = range.begin + 3;
                        if (init !== null) from = init.end - (inner[0].kind === 'DeclStmt' ? 1 : 0);
                        else from = findToken(from, '(') + 1;
                        const semicolon = findToken(from, ';');
                        if (semicolon >= 0) wrap({ begin: semicolon + 1, end: semicolon + 1 }, '', 'DLL_DECIDE(true)');
                    }
                    break;
                case 'DeclStmt':
                    declare(node, parents);
                    break;
                case 'VarDecl': {
                    const init = inner[0];
                    if (init && watched.has(node.id) && isNodePointer(typeOf(node)) && isStep(init)) wrap(place(init), 'DLL_REACH(', ')');
                    break;
                }
                case 'BinaryOperator':
                case 'CompoundAssignOperator': {
                    const op = node.opcode;
                    if (node.kind === 'BinaryOperator' && op !== '=') break;
                    const [left, right] = inner;
                    const leftRange = place(left);
                    const rightRange = place(right);
                    if (leftRange === null || rightRange === null) break;
                    if (isFieldTarget(left)) {
                        if (!unused(parents, node)) wrap(range, '(', `, ${slice(left)})`);
                        const paren = left.kind === 'ParenExpr';
                        if (paren) replace(leftRange.begin, leftRange.begin + 1, 'DLL_WRITE(');
                        else wrap(leftRange, 'DLL_WRITE(', ')');
                        if (op !== '=' && op !== '+=' && op !== '-=') {
                            replace(leftRange.end, rightRange.begin, ` = ${slice(left)} ${op.slice(0, -1)} (`);
                            wrap({ begin: rightRange.end, end: rightRange.end }, '', ')');
                        }
                        break;
                    }
                    const hole = holeIn(left);
                    if (hole !== null) {
                        report(left, hole);
                        break;
                    }
                    if (op === '=') {
                        const variable = variableOf(left);
                        if (variable && isNodePointer(typeOf(variable)) && isStep(right)) wrap(rightRange, 'DLL_REACH(', ')');
                    } else if (isWatched(left)) {
                        // Watched takes = and prefix ++ only.
                        const name = bare(left).referencedDecl.name;
                        replace(leftRange.begin, rightRange.begin, `(${name} = ${name} ${op.slice(0, -1)} (`);
                        wrap({ begin: rightRange.end, end: rightRange.end }, '', '))');
                    }
                    break;
                }
                case 'UnaryOperator': {
                    const op = node.opcode;
                    const operand = inner[0];
                    if (op === '*' && isNodePointer(typeOf(unwrapped(operand)))) {
                        wrap(place(operand), 'DLL_LIVE(', ')');
                        break;
                    }
                    if (op !== '++' && op !== '--') break;
                    const operandRange = place(operand);
                    if (range === null || operandRange === null) break;
                    const step = op === '++' ? '+' : '-';
                    if (isFieldTarget(operand)) {
                        const used = !unused(parents, node);
                        if (used) {
                            const back = node.isPostfix ? ` ${op === '++' ? '-' : '+'} 1` : '';
                            wrap(range, '(', `, ${slice(operand)}${back})`);
                        }
                        if (node.isPostfix) replace(operandRange.end, range.end, '');
                        else replace(range.begin, operandRange.begin, '');
                        wrap(operandRange, 'DLL_WRITE(', `) ${step}= 1`);
                        break;
                    }
                    const hole = holeIn(operand);
                    if (hole !== null) {
                        report(node, hole);
                        break;
                    }
                    if (isWatched(operand)) {
                        const name = bare(operand).referencedDecl.name;
                        const used = !unused(parents, node);
                        let by = null;
                        if (op === '++' && node.isPostfix) by = used ? `((${name} = ${name} + 1) - 1)` : `++${name}`;
                        else if (op === '--') by = node.isPostfix && used ? `((${name} = ${name} - 1) + 1)` : `(${name} = ${name} - 1)`;
                        if (by !== null) replace(range.begin, range.end, by);
                    }
                    break;
                }
                case 'MemberExpr':
                    if (node.isArrow && inner[0] && isNodePointer(typeOf(inner[0]))) wrap(place(inner[0]), 'DLL_LIVE(', ')');
                    break;
                case 'CXXNewExpr':
                    if (!node.isArray && isNodePointer(typeOf(node))) wrap(range, 'DLL_MADE(', ')');
                    break;
                case 'CXXDeleteExpr':
                    if (!node.isArrayAsWritten && !node.isArray && inner[0] && isNodePointer(typeOf(unwrapped(inner[0]))) && range !== null) {
                        const operand = place(inner[0]);
                        if (operand !== null && text.startsWith('delete', range.begin)) {
                            points.push({ at: range.begin, phase: 1, span: range.end - range.begin, id: serial, text: 'DLL_FREE(', skip: 6 });
                            points.push({ at: range.end, phase: 0, span: range.end - range.begin, id: serial++, text: ')', skip: 0 });
                            wrap(operand, 'DLL_LIVE(', ')');
                        }
                    }
                    break;
                case 'CallExpr': {
                    const callee = bare(inner[0]);
                    const name = callee && callee.kind === 'DeclRefExpr' && callee.referencedDecl ? callee.referencedDecl.name : null;
                    const free = callee && callee.referencedDecl && callee.referencedDecl.kind === 'FunctionDecl';
                    const args = inner.slice(1);
                    const calleeRange = place(inner[0]);
                    if (free && (name === 'swap' || name === 'exchange') && args.some((arg) => isNode(typeOf(bare(arg))))) {
                        report(node, 'a copy of a whole node');
                    } else if (free && name === 'swap' && args.length === 2 && calleeRange !== null) {
                        const fields = args.filter(isFieldTarget).length;
                        if (fields === 2) replace(calleeRange.begin, calleeRange.end, 'DLL_SWAP');
                        else if (args.some(touchesField) || args.some(throughReference)) report(node, 'a write through a reference');
                    } else if (free && name === 'exchange' && args.length === 2 && calleeRange !== null) {
                        if (isFieldTarget(args[0])) replace(calleeRange.begin, calleeRange.end, 'DLL_EXCHANGE');
                        else if (touchesField(args[0]) || throughReference(args[0])) report(node, 'a write through a reference');
                    } else if (name !== null && /^(__builtin_)?(memcpy|memmove)$/.test(name)) {
                        report(node, 'a memcpy');
                    } else if (name !== null && /^(__builtin_)?memset$/.test(name)) {
                        report(node, 'a memset');
                    }
                    break;
                }
                case 'CXXOperatorCallExpr': {
                    const callee = bare(inner[0]);
                    if (callee && callee.referencedDecl && callee.referencedDecl.name === 'operator=' && inner[1]) {
                        if (isNode(typeOf(bare(inner[1])))) report(node, 'a copy of a whole node');
                        else if (throughReference(inner[1])) report(node, 'a write through a reference');
                    }
                    break;
                }
                case 'LambdaExpr': {
                    // Its body runs in the frame of the member that calls it; its class is the
                    // same body again.
                    const body = inner.filter((child) => child.kind !== 'CXXRecordDecl');
                    parents.push(node);
                    for (const child of body) visit(child, parents);
                    parents.pop();
                    return;
                }
                default:
                    break;
            }
            parents.push(node);
            for (const child of inner) visit(child, parents);
            parents.pop();
        }

        for (const { decl, body } of functions) {
            const parameters = (decl.inner || [])
                .filter((child) => child.kind === 'ParmVarDecl' && child.name && isWatchable(typeOf(child)))
                .slice(0, 4)
                .map((child) => child.name);
            const open = place(body);
            if (open !== null) wrap({ begin: open.begin + 1, end: open.begin + 1 }, '', ` DLL_FRAME(${parameters.join(', ')});`);
            // The line each call comes from, as a defaulted last parameter, for the caller's frame.
            const all = (decl.inner || []).filter((child) => child.kind === 'ParmVarDecl');
            const last = all.length > 0 ? place(all[all.length - 1]) : null;
            const name = places.point(decl.loc);
            const from = last !== null ? last.end : name !== null ? findToken(name.end, '(') + 1 : 0;
            const close = from > 0 ? findToken(from, ')') : -1;
            if (close >= 0 && open !== null && close < open.begin) wrap({ begin: close, end: close }, '', all.length > 0 ? ' DLL_CALLER' : 'DLL_CALLER_ONLY');
            visit(body, [decl]);
        }

        return { text: apply(text, points), unseen };
    }

    // The insertions from the start: at one place, what closes first (the innermost first), then
    // what opens (the outermost first), then what replaces the text from there.
    function apply(text, points) {
        points.sort((a, b) => {
            if (a.at !== b.at) return a.at - b.at;
            if (a.phase !== b.phase) return a.phase - b.phase;
            if (a.phase === 0) return a.span !== b.span ? a.span - b.span : b.id - a.id;
            if (a.phase === 1) return a.span !== b.span ? b.span - a.span : a.id - b.id;
            return a.id - b.id;
        });
        let out = '';
        let from = 0;
        for (const point of points) {
            if (point.at < from) continue; // inside text already replaced
            out += text.slice(from, point.at);
            // A newline replaced stays, before what replaces it, so that every line keeps its
            // number and what follows it stands on the learner's line.
            const removed = text.slice(point.at, point.at + point.skip);
            out += removed.replace(/[^\n]/g, '') + point.text;
            from = point.at + point.skip;
        }
        return out + text.slice(from);
    }

    // The names of the functions a learner's text defines, so that each can be renamed and found
    // in the dump as the member is.
    function definedNames(text) {
        const names = new Set();
        const stripped = text.replace(/\/\/[^\n]*|\/\*[\s\S]*?\*\/|"(\\.|[^"\\])*"|'(\\.|[^'\\])*'/g, ' ');
        let depth = 0;
        const pattern = /[{}]|([A-Za-z_]\w*)\s*\([^;{}]*\)[^;{}()]*\{/g;
        let match;
        while ((match = pattern.exec(stripped)) !== null) {
            if (match[0] === '{') ++depth;
            else if (match[0] === '}') --depth;
            else {
                if (depth === 0 && !['if', 'while', 'for', 'switch', 'catch'].includes(match[1])) names.add(match[1]);
                ++depth;
            }
        }
        return [...names];
    }

    // A test's text as the learner wrote it: what DLL_DECIDE stringizes holds the other macros.
    function plainText(text) {
        let out = text;
        let before;
        do {
            before = out;
            out = out.replace(/DLL_(LIVE|REACH|MADE)\(((?:[^()]|\((?:[^()]|\([^()]*\))*\))*)\)/g, '$2');
        } while (out !== before);
        return out;
    }

    exports.rewrite = rewrite;
    exports.definedNames = definedNames;
    exports.plainText = plainText;
})(typeof module === 'object' ? module.exports : (self.exerciseRewrite = {}));
