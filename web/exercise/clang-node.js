// The page's compiler in Node: @yowasp/clang's bundle through pack.js's transform, run as the
// worker runs it, its bytes read from node_modules, so that the tests and the benchmark measure
// what the page runs; and the files a learner's member is built beside, read from the tree.
'use strict';

const path = require('node:path');
const vm = require('node:vm');
const fs = require('node:fs');
const pack = require('./pack.js');

let loaded = null;

function load(nodeModules = path.join(__dirname, '..', 'node_modules')) {
    if (loaded)
        return loaded;
    const files = pack.readParts(nodeModules);
    globalThis.exerciseCompilerFetch = async (url) => {
        const name = String(url).split('/').pop();
        if (!(name in files))
            throw new Error(`the compiler asked for ${name}, which the page does not ship`);
        const headers = { 'content-type': name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream' };
        return new Response(files[name], { headers });
    };
    const bundle = path.join(pack.packageDir(nodeModules), 'gen', 'bundle.js');
    vm.runInThisContext(pack.transformBundle(fs.readFileSync(bundle, 'utf8')), { filename: 'clang.js' });
    loaded = globalThis.yowaspClang;
    return loaded;
}

// { name: text } of each file the pipeline builds from (pipeline.sourceNames): the headers from
// the root, the recording from web/, the runner's own from web/exercise/.
function sourceFiles() {
    const web = path.join(__dirname, '..');
    const where = { 'recording.hpp': web, 'runner.cpp': __dirname, 'live.hpp': __dirname };
    const { sourceNames } = require('./pipeline.js');
    return Object.fromEntries(sourceNames.map((name) =>
        [name, fs.readFileSync(path.join(where[name] ?? path.join(web, '..'), name), 'utf8')]));
}

module.exports = { load, sourceFiles };
