// The page: starts the web editor through Cockpit's bridge for the admin's
// own preferences as it opens, or for a service user's when asked, and hands
// its lines to the renderer.
"use strict";

(function () {
    const USER_NAME = /^[a-z_][a-z0-9_.-]*\$?$/i;

    const form = document.getElementById("whose-form");
    const own = document.getElementById("whose-own");
    const other = document.getElementById("whose-user");
    const userName = document.getElementById("user-name");
    const openButton = document.getElementById("open-editor");
    const note = document.getElementById("whose-note");
    const editor = document.getElementById("editor");

    let process = null;
    // Whose preferences the editor shown edits: "" for the admin's own.
    let shownFor = null;

    function say(text) {
        note.textContent = text;
    }

    function chooseWhose() {
        userName.disabled = !other.checked;
        if (other.checked)
            userName.focus();
    }
    own.addEventListener("change", chooseWhose);
    other.addEventListener("change", chooseWhose);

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
    function lineReader(renderer) {
        let partial = "";
        return chunk => {
            partial += chunk;
            let end;
            while ((end = partial.indexOf("\n")) >= 0) {
                const line = partial.slice(0, end);
                partial = partial.slice(end + 1);
                if (line !== "")
                    renderer.take(JSON.parse(line));
            }
        };
    }

    function start(whose, environment, superuser) {
        if (process) {
            // The editor shown ends as when its page is closed: nothing written.
            const ending = process;
            process = null;
            ending.close();
        }
        editor.textContent = "";
        let renderer = null;
        const options = { err: "message", environ: environment };
        if (superuser)
            options.superuser = "try";
        const spawned = cockpit.spawn([QUILLMARSH_PROGRAM], options);
        process = spawned;
        shownFor = whose;
        renderer = new QuillMarshRenderer(editor, message => {
            if (process === spawned)
                spawned.input(JSON.stringify(message) + "\n", true);
        });
        spawned.stream(lineReader(renderer));
        spawned.then(() => ended(spawned, renderer, "The editor has ended."))
                .catch(error => ended(spawned, renderer, "The editor has ended: " +
                                      (error.message || error.problem || error)));
        say("");
    }

    function ended(spawned, renderer, text) {
        renderer.clear();
        if (process === spawned) {
            process = null;
            say(text);
        }
    }

    form.addEventListener("submit", event => {
        event.preventDefault();
        const name = own.checked ? "" : userName.value.trim();
        // The editor shown already edits them: its edits stay.
        if (process && shownFor === name) {
            say("The editor below edits these preferences.");
            return;
        }
        if (own.checked) {
            start("", [], false);
            return;
        }
        if (!USER_NAME.test(name)) {
            say("Type the name of a user of this system.");
            userName.focus();
            return;
        }
        homeOf(name).then(home => {
            const base = home.replace(/\/+$/, "") + "/.config/quillmarsh";
            start(name, ["QUILLMARSH_ENV=" + base + "/env", "QUILLMARSH_ENVARC=" + base + "/envarc"],
                  true);
        }).catch(error => say(error.message || String(error)));
    });

    // Closing the page ends the editor's input: it ends without writing.
    window.addEventListener("beforeunload", () => {
        if (process)
            process.close();
    });

    cockpit.transport.wait(() => document.body.classList.add("qm-ready"));
    start("", [], false);
})();
