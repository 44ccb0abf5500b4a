// The page: starts the web editor through Cockpit's bridge for the admin's
// own preferences as soon as the script runs, before the rest of the page
// is parsed, or for a service user's when asked, and hands its lines to the
// renderer. The page's own marks (performance.mark) tell where its time
// goes, for the benchmark.
(function () {
    performance.mark("qm-script-run");
    const USER_NAME = /^[a-z_][a-z0-9_.-]*\$?$/i;

    // The page's elements, once the document is parsed.
    let page = null;
    // The editor shown: its channel, its renderer and the messages that wait
    // for the renderer; null once it ended.
    let shown = null;

    function whenParsed(then) {
        if (document.readyState === "loading")
            document.addEventListener("DOMContentLoaded", then);
        else
            then();
    }

    function say(text) {
        page.note.textContent = text;
    }

    // The service user's home, from the system's user database.
    function homeOf(name) {
        return cockpit.spawn(["getent", "passwd", name], { err: "message" }).then(line => {
            const fields = line.trim().split(":");
            if (fields.length < 7 || fields[5] === "")
                throw new Error("No home folder for user " + name);
            return fields[5];
        });
    }

    // Splits what the editor writes into its lines, each one JSON object.
    // `unfinished` is called when a piece leaves a line still coming.
    function lineReader(take, unfinished) {
        let partial = "";
        let first = true;
        return chunk => {
            if (first && partial === "")
                performance.mark("qm-first-bytes");
            partial += chunk;
            let end;
            while ((end = partial.indexOf("\n")) >= 0) {
                const line = partial.slice(0, end);
                partial = partial.slice(end + 1);
                if (line !== "") {
                    const message = JSON.parse(line);
                    if (first)
                        performance.mark("qm-first-line");
                    first = false;
                    take(message);
                }
            }
            if (partial !== "")
                unfinished();
        };
    }

    // Why the editor ended, from the channel's close.
    function endText(options) {
        if (options.message)
            return "The editor has ended: " + options.message.trim();
        if (options.problem)
            return "The editor has ended: " + cockpit.message(options.problem);
        if (options["exit-signal"] !== undefined)
            return "The editor has ended: killed by signal " + options["exit-signal"];
        if (options["exit-status"])
            return "The editor has ended: exit status " + options["exit-status"];
        return "The editor has ended.";
    }

    // The editor on a channel of its own, without a terminal. What the page
    // sends goes to it while it is shown.
    function start(whose, environment, superuser) {
        if (shown) {
            // The editor shown ends as when its page is closed: nothing written.
            const ending = shown;
            shown = null;
            ending.channel.close();
        }
        const options = { payload: "stream", spawn: [QUILLMARSH_PROGRAM], err: "message",
                          environ: environment };
        if (superuser)
            options.superuser = "try";
        performance.mark("qm-spawn");
        const run = { whose: whose, channel: cockpit.channel(options), renderer: null, waiting: [] };
        shown = run;
        // The console holds a small piece for the browser until the browser
        // has acknowledged the last: a blank line, which the editor takes as
        // nothing, answers the bridge's ready and each piece of a long line
        // at once, so that the first window need not wait for that.
        const answer = () => {
            if (run.channel.valid)
                run.channel.send("\n");
        };
        run.channel.addEventListener("ready", () => {
            performance.mark("qm-started");
            answer();
        });
        const read = lineReader(message => {
            if (run.renderer)
                run.renderer.take(message);
            else
                run.waiting.push(message);
        }, answer);
        run.channel.addEventListener("message", (event, chunk) => read(chunk));
        run.channel.addEventListener("close", (event, options) => ended(run, endText(options)));
        whenParsed(() => show(run));
    }

    // The renderer of `run` in the page, with what the editor already wrote.
    function show(run) {
        if (shown !== run)
            return;
        page.editor.textContent = "";
        run.renderer = new QuillMarshRenderer(page.editor, message => {
            if (shown === run)
                run.channel.send(JSON.stringify(message) + "\n");
        });
        for (const message of run.waiting)
            run.renderer.take(message);
        run.waiting = [];
        say("");
    }

    function ended(run, text) {
        if (run.renderer)
            run.renderer.clear();
        if (shown === run) {
            shown = null;
            whenParsed(() => say(text));
        }
    }

    function chooseWhose() {
        page.userName.disabled = !page.other.checked;
        if (page.other.checked)
            page.userName.focus();
    }

    function open(event) {
        event.preventDefault();
        const name = page.own.checked ? "" : page.userName.value.trim();
        // The editor shown already edits them: its edits stay.
        if (shown && shown.whose === name) {
            say("The editor below edits these preferences.");
            return;
        }
        if (page.own.checked) {
            start("", [], false);
            return;
        }
        if (!USER_NAME.test(name)) {
            say("Type the name of a user of this system.");
            page.userName.focus();
            return;
        }
        homeOf(name).then(home => {
            const base = home.replace(/\/+$/, "") + "/.config/quillmarsh";
            start(name, ["QUILLMARSH_ENV=" + base + "/env", "QUILLMARSH_ENVARC=" + base + "/envarc"],
                  true);
        }).catch(error => say(error.message || String(error)));
    }

    whenParsed(() => {
        page = {
            form: document.getElementById("whose-form"),
            own: document.getElementById("whose-own"),
            other: document.getElementById("whose-user"),
            userName: document.getElementById("user-name"),
            note: document.getElementById("whose-note"),
            editor: document.getElementById("editor"),
        };
        page.own.addEventListener("change", chooseWhose);
        page.other.addEventListener("change", chooseWhose);
        page.form.addEventListener("submit", open);
        cockpit.transport.wait(() => document.body.classList.add("qm-ready"));
    });

    // The page opens on the admin's own preferences, its renderer shown
    // once the page is parsed.
    start("", [], false);

    // Closing the page ends the editor's input: it ends without writing.
    window.addEventListener("beforeunload", () => {
        if (shown)
            shown.channel.close();
    });
})();
