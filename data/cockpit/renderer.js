// Draws the windows that the web editor describes, by the toolkit's kinds
// of object, and sends back what a person does. It knows no window of the
// editor: the first window open is the page's main window, the others are
// modal dialogs over it, and a requester is a modal alert.
//
// Every text from the editor is the file's: it is set as text
// (textContent, value), never as markup.
"use strict";

function QuillMarshRenderer(root, send) {
    const objects = new Map(); // id -> { state, element, control, parts }
    const windows = new Map(); // window id -> { element, dialog, requester, main }
    let mainWindow = null;
    // While a window is built, before its pages are chosen.
    let building = false;

    // --- Helpers ----------------------------------------------------------

    function element(tag, className, text) {
        const made = document.createElement(tag);
        if (className)
            made.className = className;
        if (text !== undefined)
            made.textContent = text;
        return made;
    }

    let serial = 0;
    function newId(prefix) {
        serial += 1;
        return prefix + "-" + serial;
    }

    // "_Save" as its text with the letter after "_" underlined, and the letter.
    function markedText(target, marked) {
        const at = marked.indexOf("_");
        if (at < 0 || at + 1 >= marked.length) {
            target.textContent = marked;
            return "";
        }
        target.textContent = "";
        target.append(document.createTextNode(marked.slice(0, at)));
        target.append(element("u", "", marked.charAt(at + 1)));
        target.append(document.createTextNode(marked.slice(at + 2)));
        return marked.charAt(at + 1).toLowerCase();
    }

    function plainText(marked) {
        return marked.replace("_", "");
    }

    function windowOf(id) {
        let object = objects.get(id);
        while (object && object.parent !== undefined)
            object = objects.get(object.parent);
        return object ? object.state.id : 0;
    }

    function effectivelyDisabled(id) {
        for (let object = objects.get(id); object; object = objects.get(object.parent)) {
            if (object.state.disabled)
                return true;
        }
        return false;
    }

    // --- Fields -----------------------------------------------------------

    function fieldMessage(object, type, extra) {
        const message = { type: type, id: object.state.id, text: object.control.value };
        return Object.assign(message, extra || {});
    }

    // An edit ends on Return, or when the focus leaves a field typed into.
    function endEdit(object, how) {
        if (how === "return" || object.edited) {
            object.edited = false;
            send(fieldMessage(object, "edit", { end: how }));
        }
    }

    function makeField(object, description) {
        const input = element("input", "qm-input");
        const isNumber = description.kind === "integer";
        input.type = description.hidden ? "password" : "text";
        input.spellcheck = false;
        input.autocomplete = "off";
        if (isNumber) {
            input.inputMode = "numeric";
            input.maxLength = 11;
        } else {
            input.maxLength = description.limit;
        }
        input.addEventListener("input", () => {
            object.edited = true;
            send(fieldMessage(object, "text"));
        });
        input.addEventListener("keydown", event => {
            if (event.key === "Enter" && !event.altKey && !event.ctrlKey) {
                event.preventDefault();
                endEdit(object, "return");
            }
        });
        input.addEventListener("blur", () => endEdit(object, "leave"));
        object.control = input;
        object.endEdit = how => endEdit(object, how);
        return labelled(input, description.label);
    }

    function labelled(control, label) {
        const row = element("div", "qm-field");
        control.id = newId("qm-control");
        if (label) {
            const caption = element("label", "qm-label", label);
            caption.htmlFor = control.id;
            row.append(caption);
        }
        row.append(control);
        return row;
    }

    // --- Other controls ---------------------------------------------------

    function makeButton(object, description) {
        const button = element("button", "qm-button");
        button.type = "button";
        object.letter = markedText(button, description.caption);
        if (object.letter)
            button.setAttribute("aria-keyshortcuts", "Alt+" + object.letter.toUpperCase());
        if (description.label)
            button.setAttribute("aria-label", description.label);
        if (/^_?(OK|Save)$/.test(description.caption))
            button.classList.add("qm-primary");
        button.addEventListener("click", () => send({ type: "press", id: object.state.id }));
        object.control = button;
        return button;
    }

    function makeCheckBox(object, description) {
        const box = element("input");
        box.type = "checkbox";
        box.addEventListener("change", () => {
            send({ type: "check", id: object.state.id, on: box.checked });
        });
        object.control = box;
        const row = element("div", "qm-check");
        box.id = newId("qm-check");
        const caption = element("label", "", description.caption);
        caption.htmlFor = box.id;
        row.append(box, caption);
        return row;
    }

    function makeList(object, description) {
        const frame = element("div", "qm-list");
        const list = element("div", "qm-rows");
        list.tabIndex = 0;
        list.setAttribute("role", "listbox");
        list.id = newId("qm-list");
        // The columns' shares of the width, for the head and every row.
        frame.style.setProperty("--qm-columns", description.columns.map(
            column => "minmax(0, " + column.percent + "fr)").join(" ") || "minmax(0, 1fr)");
        if (description.titles) {
            const head = element("div", "qm-list-head");
            head.setAttribute("aria-hidden", "true");
            for (const column of description.columns)
                head.append(element("span", "qm-cell", column.title));
            frame.append(head);
        }
        frame.append(list);
        object.control = list;
        list.addEventListener("click", event => {
            const row = event.target.closest(".qm-row");
            if (row && row.parentElement === list) {
                list.focus();
                chooseRow(object, Array.prototype.indexOf.call(list.children, row));
            }
        });
        list.addEventListener("keydown", event => {
            const count = object.state.rows.length;
            const selected = object.state.selected;
            let target = -1;
            if (event.key === "ArrowDown")
                target = selected < 0 ? 0 : Math.min(selected + 1, count - 1);
            else if (event.key === "ArrowUp")
                target = selected < 0 ? 0 : Math.max(selected - 1, 0);
            else if (event.key === "Home")
                target = 0;
            else if (event.key === "End")
                target = count - 1;
            else if (event.key === " ")
                target = selected < 0 ? 0 : selected;
            else
                return;
            event.preventDefault();
            if (count > 0)
                chooseRow(object, target);
        });
        const wrapped = element("div", "qm-field qm-field-list");
        if (description.label) {
            const caption = element("span", "qm-label", description.label);
            caption.id = newId("qm-label");
            list.setAttribute("aria-labelledby", caption.id);
            wrapped.append(caption);
        }
        wrapped.append(frame);
        return wrapped;
    }

    function chooseRow(object, row) {
        if (row !== object.state.selected && !effectivelyDisabled(object.state.id))
            send({ type: "row", id: object.state.id, row: row });
    }

    // The rows made at once when a list is drawn; the rest follow, a batch
    // when the browser is idle after a frame, so that a list of thousands
    // shows its first rows at once.
    const ROWS_AT_ONCE = 100;

    function sameRows(drawn, rows) {
        return drawn !== undefined && drawn.length === rows.length &&
            drawn.every((columns, index) => columns.length === rows[index].length &&
                        columns.every((text, column) => text === rows[index][column]));
    }

    function makeRow(object, columns, index) {
        const row = element("div", "qm-row");
        row.setAttribute("role", "option");
        row.id = object.control.id + "-row-" + index;
        row.setAttribute("aria-selected", index === object.state.selected ? "true" : "false");
        for (const text of columns)
            row.append(element("span", "qm-cell", text));
        return row;
    }

    // Appends the rows of `rows` up to `end` now and the others later, while
    // they are still the ones the list shows.
    function appendRows(object, rows, end) {
        const list = object.control;
        const made = document.createDocumentFragment();
        for (let index = list.children.length; index < Math.min(end, rows.length); ++index)
            made.append(makeRow(object, rows[index], index));
        list.append(made);
        if (list.children.length < rows.length) {
            requestIdleCallback(() => {
                if (object.drawnRows === rows && objects.get(object.state.id) === object)
                    appendRows(object, rows, list.children.length + 5 * ROWS_AT_ONCE);
            }, { timeout: 100 });
        }
    }

    // The chosen row marked, for the eye and for screen readers, in view.
    function markChosen(object) {
        const list = object.control;
        const row = list.children[object.state.selected] || null;
        if (object.chosenRow && object.chosenRow !== row)
            object.chosenRow.setAttribute("aria-selected", "false");
        object.chosenRow = row;
        if (row) {
            row.setAttribute("aria-selected", "true");
            list.setAttribute("aria-activedescendant", row.id);
            row.scrollIntoView({ block: "nearest" });
        } else {
            list.removeAttribute("aria-activedescendant");
        }
    }

    // A list's rows are made when the list is shown: those of a list on a
    // page not shown wait until it is. Rows as they were drawn stay, and
    // only the chosen one changes.
    function showRows(object) {
        if (building || object.element.closest("[hidden]")) {
            object.rowsWaiting = true;
            return;
        }
        object.rowsWaiting = false;
        const rows = object.state.rows;
        const through = Math.max(ROWS_AT_ONCE, object.state.selected + 1);
        if (!sameRows(object.drawnRows, rows)) {
            object.drawnRows = rows;
            object.control.replaceChildren();
            appendRows(object, rows, through);
        } else if (object.control.children.length < Math.min(through, rows.length)) {
            appendRows(object, rows, through);
        }
        markChosen(object);
    }

    function makeTabs(object, description) {
        const strip = element("div", "qm-tabs");
        const bar = element("div", "qm-tab-bar");
        bar.setAttribute("role", "tablist");
        object.tabButtons = description.tabs.map((text, index) => {
            const tab = element("button", "qm-tab", text);
            tab.type = "button";
            tab.id = newId("qm-tab");
            tab.setAttribute("role", "tab");
            tab.addEventListener("click", () => send({ type: "tab", id: object.state.id, tab: index }));
            tab.addEventListener("keydown", event => {
                const step = event.key === "ArrowRight" ? 1 : event.key === "ArrowLeft" ? -1 : 0;
                if (step === 0)
                    return;
                event.preventDefault();
                const next = (index + step + description.tabs.length) % description.tabs.length;
                send({ type: "tab", id: object.state.id, tab: next });
                object.focusTab = next;
            });
            bar.append(tab);
            return tab;
        });
        strip.append(bar);
        object.container = strip;
        return strip;
    }

    function makeGroup(object, description) {
        let group;
        if (description.frame) {
            group = element("fieldset", "qm-group qm-frame");
            group.append(element("legend", "", description.frame));
        } else {
            group = element("div", "qm-group");
        }
        group.classList.add(description.vertical ? "qm-vertical" : "qm-horizontal");
        if (description.even)
            group.classList.add("qm-even");
        object.container = group;
        return group;
    }

    function makePages(object) {
        const pages = element("div", "qm-pages");
        object.container = pages;
        return pages;
    }

    const makers = {
        group: makeGroup,
        pages: makePages,
        clicktab: makeTabs,
        button: makeButton,
        string: makeField,
        integer: makeField,
        checkbox: makeCheckBox,
        listbrowser: makeList,
        space: () => element("div", "qm-space"),
        bevel: () => element("hr", "qm-bevel"),
    };

    // Makes the element of `description` and of everything in it.
    function build(description, parent) {
        const object = { state: {}, parent: parent, kind: description.kind, children: [] };
        objects.set(description.id, object);
        const made = makers[description.kind](object, description);
        // The editor is told where the keyboard is.
        const tellFocus = () => send({ type: "focus", id: description.id });
        if (object.control)
            object.control.addEventListener("focus", tellFocus);
        for (const tab of object.tabButtons || [])
            tab.addEventListener("focus", tellFocus);
        if (description.fixed)
            made.classList.add("qm-fixed");
        object.element = made;
        for (const child of description.children) {
            object.children.push(child.id);
            const childElement = build(child, description.id);
            if (description.kind === "pages") {
                const panel = element("div", "qm-page-panel");
                panel.setAttribute("role", "tabpanel");
                panel.append(childElement);
                objects.get(child.id).panel = panel;
                object.container.append(panel);
            } else {
                object.container.append(childElement);
            }
        }
        apply(description);
        return made;
    }

    // --- States -----------------------------------------------------------

    function apply(state) {
        const object = objects.get(state.id);
        if (!object)
            return;
        Object.assign(object.state, state);
        if (object.control && "value" in object.control && state.text !== undefined &&
            object.control.value !== state.text)
            object.control.value = state.text;
        if (state.number !== undefined && object.control.value !== String(state.number) &&
            (document.activeElement !== object.control || !object.edited))
            object.control.value = String(state.number);
        if (state.on !== undefined)
            object.control.checked = state.on;
        if (state.rows !== undefined || state.selected !== undefined)
            showRows(object);
        if (state.current !== undefined)
            showCurrent(object);
    }

    // The rows that wait of the lists shown within `container`.
    function showWaitingRows(container) {
        for (const object of objects.values()) {
            if (object.rowsWaiting && container.contains(object.element) &&
                !object.element.closest("[hidden]"))
                showRows(object);
        }
    }

    function showCurrent(object) {
        if (object.kind === "pages") {
            object.children.forEach((child, index) => {
                objects.get(child).panel.hidden = index !== object.state.current;
            });
            if (!building)
                showWaitingRows(object.container);
            // The keyboard on a page turned away goes to the tab strip.
            const active = document.activeElement;
            const strip = objects.get(object.parent);
            if (active && active !== document.body && active.offsetParent === null &&
                object.container.contains(active) && strip && strip.tabButtons)
                strip.tabButtons[object.state.current].focus();
        } else if (object.kind === "clicktab") {
            object.tabButtons.forEach((tab, index) => {
                const chosen = index === object.state.current;
                tab.setAttribute("aria-selected", chosen ? "true" : "false");
                tab.tabIndex = chosen ? 0 : -1;
            });
            const pages = objects.get(object.children[0]);
            object.children.length && object.tabButtons.forEach((tab, index) => {
                const panel = objects.get(pages.children[index]).panel;
                panel.setAttribute("aria-labelledby", tab.id);
            });
            if (object.focusTab !== undefined) {
                object.tabButtons[object.focusTab].focus();
                object.focusTab = undefined;
            }
        }
    }

    // The controls of a window that Tab reaches now, in reading order.
    function reachable(windowId) {
        const record = windows.get(windowId);
        if (!record)
            return [];
        return Array.from(record.element.querySelectorAll("button, input, [tabindex='0']"))
                .filter(e => !e.disabled && e.offsetParent !== null && e.tabIndex >= 0);
    }

    // Every control's disabled state, from its own and its groups'. The
    // focus on a control that is disabled now goes on to the next one.
    function refreshDisabled(windowId, told) {
        const focused = document.activeElement;
        // Without the focus in the window, nothing is laid out to find it.
        const record = windows.get(windowId);
        const inside = record !== undefined && record.element.contains(focused);
        const before = inside ? reachable(windowId) : [];
        const at = before.indexOf(focused);
        for (const [id, object] of objects) {
            if (object.control && windowOf(id) === windowId) {
                const off = effectivelyDisabled(id);
                if (object.control.tagName === "DIV") {
                    object.control.setAttribute("aria-disabled", off ? "true" : "false");
                    object.control.tabIndex = off ? -1 : 0;
                } else {
                    object.control.disabled = off;
                }
            }
        }
        if (told && told !== document.activeElement) {
            told.focus();
        } else if (at >= 0 && (focused.disabled || focused.tabIndex < 0)) {
            const after = reachable(windowId);
            const next = before.slice(at + 1).find(e => after.includes(e)) || after[0];
            if (next)
                next.focus();
        }
    }

    // --- Windows ----------------------------------------------------------

    function forget(id) {
        const object = objects.get(id);
        if (!object)
            return;
        object.children.forEach(forget);
        objects.delete(id);
    }

    function openWindow(message) {
        const tree = message.tree;
        const main = mainWindow === null;
        const frame = main ? element("section", "qm-window qm-card") : element("dialog", "qm-window qm-dialog");
        const title = element("h2", "qm-window-title", tree.title);
        title.id = newId("qm-title");
        frame.setAttribute("aria-labelledby", title.id);
        const object = { state: {}, kind: "window", children: [], element: frame, container: frame };
        objects.set(tree.id, object);
        frame.append(title);
        building = true;
        for (const child of tree.children) {
            object.children.push(child.id);
            frame.append(build(child, tree.id));
        }
        building = false;
        showWaitingRows(frame);
        if (main)
            performance.mark("qm-built");
        const record = { element: frame, title: title, main: main, requester: null };
        windows.set(message.window, record);
        apply(tree);
        if (main) {
            mainWindow = message.window;
            root.append(frame);
        } else {
            document.body.append(frame);
            frame.addEventListener("cancel", event => {
                event.preventDefault();
                endFocusedEdit();
                send({ type: "close", id: message.window });
            });
            frame.showModal();
        }
        frame.addEventListener("keydown", event => shortcut(event, message.window));
        showRequester(message.window, tree.requester);
        refreshDisabled(message.window);
        const focus = objects.get(message.focus);
        if (focus && focus.control)
            focus.control.focus();
        if (main)
            performance.mark("qm-focused");
    }

    function closeWindow(id) {
        const record = windows.get(id);
        if (!record)
            return;
        showRequester(id, false);
        if (record.element.open)
            record.element.close();
        record.element.remove();
        windows.delete(id);
        forget(id);
        if (mainWindow === id)
            mainWindow = null;
    }

    function endFocusedEdit() {
        for (const object of objects.values()) {
            if (object.endEdit && document.activeElement === object.control)
                object.endEdit("leave");
        }
    }

    // Alt+Page Down and Alt+Page Up turn the window's first pages shown
    // (the browser keeps Ctrl+Tab for its own tabs).
    function turnPage(event, windowId) {
        const step = event.key === "PageDown" ? 1 : event.key === "PageUp" ? -1 : 0;
        if (!event.altKey || step === 0)
            return false;
        for (const [id, object] of objects) {
            if (object.kind === "clicktab" && windowOf(id) === windowId &&
                object.element.offsetParent !== null) {
                const count = object.tabButtons.length;
                send({ type: "tab", id: id, tab: (object.state.current + step + count) % count });
                event.preventDefault();
                return true;
            }
        }
        return false;
    }

    // Alt and a button's letter presses the button of the window in front,
    // after the edit in its focused field ends.
    function shortcut(event, windowId) {
        if (turnPage(event, windowId))
            return;
        if (!event.altKey || event.ctrlKey || event.metaKey || event.key.length !== 1)
            return;
        const letter = event.key.toLowerCase();
        for (const [id, object] of objects) {
            if (object.letter === letter && windowOf(id) === windowId && !effectivelyDisabled(id) &&
                object.element.offsetParent !== null) {
                event.preventDefault();
                event.stopPropagation();
                endFocusedEdit();
                send({ type: "shortcut", id: windowId, key: letter });
                return;
            }
        }
    }

    function showRequester(windowId, requester) {
        const record = windows.get(windowId);
        if (!record)
            return;
        if (record.requester) {
            record.requester.close();
            record.requester.remove();
            record.requester = null;
        }
        if (!requester)
            return;
        const alert = element("dialog", "qm-dialog qm-alert");
        alert.setAttribute("role", "alertdialog");
        const title = element("h2", "qm-window-title", requester.title);
        title.id = newId("qm-alert-title");
        const body = element("p", "qm-alert-body", requester.body);
        body.id = newId("qm-alert-body");
        alert.setAttribute("aria-labelledby", title.id);
        alert.setAttribute("aria-describedby", body.id);
        const buttons = element("div", "qm-alert-buttons");
        const letters = [];
        requester.buttons.forEach((marked, index) => {
            const button = element("button", "qm-button");
            button.type = "button";
            letters.push(markedText(button, marked));
            if (index === 0)
                button.classList.add("qm-primary");
            button.addEventListener("click", () => send({ type: "answer", id: windowId, button: index }));
            buttons.append(button);
        });
        alert.addEventListener("cancel", event => {
            event.preventDefault();
            send({ type: "answer", id: windowId, button: requester.buttons.length - 1 });
        });
        alert.addEventListener("keydown", event => {
            const index = event.altKey || requester.buttons.length > 1 ? letters.indexOf(event.key.toLowerCase()) : -1;
            if (index >= 0 && event.key.length === 1) {
                event.preventDefault();
                event.stopPropagation();
                send({ type: "answer", id: windowId, button: index });
            }
        });
        alert.append(title, body, buttons);
        document.body.append(alert);
        record.requester = alert;
        alert.showModal();
        buttons.lastChild.focus();
    }

    // The element that takes the keyboard for the control `id`.
    function focusable(id) {
        const object = objects.get(id);
        if (!object)
            return null;
        if (object.tabButtons)
            return object.tabButtons[object.state.current] || null;
        return object.control || null;
    }

    function update(message) {
        let focus = null;
        for (const state of message.objects) {
            apply(state);
            if (state.id === message.window) {
                const record = windows.get(message.window);
                if (record && state.title !== undefined)
                    record.title.textContent = state.title;
                if (state.requester !== undefined)
                    showRequester(message.window, state.requester);
                if (state.focus)
                    focus = focusable(state.focus);
            }
        }
        refreshDisabled(message.window, focus);
    }

    function raiseWindow(id) {
        const record = windows.get(id);
        if (record && !record.main && record.element.open) {
            record.element.close();
            record.element.showModal();
        }
    }

    // --- The protocol -----------------------------------------------------

    this.take = function (message) {
        if (message.type === "open")
            openWindow(message);
        else if (message.type === "close")
            closeWindow(message.window);
        else if (message.type === "raise")
            raiseWindow(message.window);
        else if (message.type === "update")
            update(message);
    };

    // Takes every window away, when the editor has ended.
    this.clear = function () {
        for (const id of Array.from(windows.keys()))
            closeWindow(id);
    };

    this.plainText = plainText;
}
