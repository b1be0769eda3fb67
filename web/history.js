// The demonstration run, played a step at a time on list A: Next makes the next call, and Back
// replays the steps before the one it shows, from two empty lists.
(function (exports) {
    'use strict';

    const { steps } = window.listDemonstration;
    const byId = (id) => document.getElementById(id);
    const stepCall = ([method, ...args]) => `${method}(${args.join(', ')})`;

    // page: { session, run(method, which, args), replay(method, which, args), reset(), shown() },
    // the wiring's means of running a call and drawing what it left.
    function createPlayer(page) {
        let done = null; // how many steps are made, while it plays

        function showStep() {
            byId('step').textContent = `Step ${done} of ${steps.length}: ` +
                (done === 0 ? 'two empty lists; Next makes the first call.' : `A.${stepCall(steps[done - 1])}`) +
                (done === steps.length ? '. The run is over.' : '');
            byId('back').disabled = done === 0;
            byId('next').disabled = done === steps.length;
        }

        async function playTo(target) {
            page.reset();
            for (const [method, ...args] of steps.slice(0, Math.max(target - 1, 0))) page.replay(method, 'A', args);
            if (target === 0) page.shown();
            else await page.run(steps[target - 1][0], 'A', steps[target - 1].slice(1), true);
            done = target;
            showStep();
        }

        async function next() {
            const [method, ...args] = steps[done];
            if (await page.run(method, 'A', args)) {
                done += 1;
                showStep();
            }
        }

        function setPlaying(playing) {
            for (const fieldset of byId('operations').querySelectorAll('fieldset')) fieldset.disabled = playing;
            byId('stop').disabled = !playing;
            if (!playing) {
                byId('back').disabled = true;
                byId('next').disabled = true;
                byId('step').textContent = '';
            }
        }

        function stop() {
            done = null;
            setPlaying(false);
        }

        function play() {
            done = 0;
            setPlaying(true);
            return playTo(0);
        }

        return { play, stop, next, back: () => playTo(done - 1) };
    }

    exports.createPlayer = createPlayer;
})(window.listHistory = {});
