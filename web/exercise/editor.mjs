// The learner's editor: CodeMirror 6 with C++ highlighting, line numbers and lint marks. Bundled
// at build time by esbuild into exercise/editor.js, a classic script whose one global is
// exerciseEditor (the page opens from disk, where it may load no module), and loaded only when
// the panel opens.
import { EditorView, minimalSetup } from 'codemirror';
import { keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter } from '@codemirror/view';
import { EditorState } from '@codemirror/state';
import { bracketMatching, indentOnInput, indentUnit, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import { indentWithTab } from '@codemirror/commands';
import { cpp } from '@codemirror/lang-cpp';
import { setDiagnostics, lintGutter, lintKeymap } from '@codemirror/lint';

// The page's own colours for the code, each at least 4.5:1 against the editor's white and its
// active line: CodeMirror's default falls short of it for some.
const colours = HighlightStyle.define([
    { tag: [tags.keyword, tags.controlKeyword, tags.definitionKeyword, tags.modifier], color: '#6a1b7f' },
    { tag: [tags.typeName, tags.standard(tags.typeName)], color: '#0b5a6b' },
    { tag: [tags.comment, tags.lineComment, tags.blockComment], color: '#4f5666', fontStyle: 'italic' },
    { tag: [tags.string, tags.character], color: '#8a3b00' },
    { tag: [tags.number, tags.bool, tags.null, tags.atom], color: '#1d5e20' },
    { tag: [tags.function(tags.variableName), tags.function(tags.propertyName), tags.definition(tags.variableName)], color: '#1f3f99' },
    { tag: [tags.processingInstruction, tags.meta], color: '#6b4e00' },
    { tag: tags.invalid, color: '#b3261e' },
]);

// parent: the element it goes in; text: what it starts with; label: its accessible name;
// changed(text): after each edit.
export function create(parent, { text = '', label = 'Your code', changed = () => {} } = {}) {
    const view = new EditorView({
        parent,
        state: EditorState.create({
            doc: text,
            extensions: [
                minimalSetup,
                lineNumbers(),
                highlightActiveLine(),
                highlightActiveLineGutter(),
                bracketMatching(),
                indentOnInput(),
                indentUnit.of('    '),
                cpp(),
                syntaxHighlighting(colours),
                EditorView.lineWrapping, // a long line wraps, so that the editor never scrolls sideways
                lintGutter(),
                // Tab indents; Escape then Tab leaves the editor, so the keyboard is never held in it.
                keymap.of([...lintKeymap, indentWithTab]),
                EditorView.contentAttributes.of({ 'aria-label': label }),
                EditorView.updateListener.of((update) => { if (update.docChanged) changed(update.state.doc.toString()); }),
            ],
        }),
    });

    const textOf = () => view.state.doc.toString();

    function setText(next) {
        view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: next } });
    }

    // marks: [{ line, column (from 1, or null for the whole line), severity ('error', 'warning',
    // 'info'), text }], each on its line of the text; one past the text's lines is left out.
    function mark(marks) {
        const { doc } = view.state;
        const diagnostics = [];
        for (const { line, column, severity, text } of marks) {
            if (!(line >= 1 && line <= doc.lines)) continue;
            const at = doc.line(line);
            const from = column >= 1 ? Math.min(at.from + column - 1, at.to) : at.from;
            diagnostics.push({ from, to: Math.max(from, at.to), severity, message: text });
        }
        view.dispatch(setDiagnostics(view.state, diagnostics));
    }

    return { view, text: textOf, setText, mark, focus: () => view.focus() };
}
