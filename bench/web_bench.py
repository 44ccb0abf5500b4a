#!/usr/bin/env python3
"""The web editor beside its anchors, in one run.

web_bench.py EDITOR HOSTING_FILE [RUNS]

- the protocol's bytes: the first window (the open line) with no file and
  with the hosting file; what a key sends and gets back (a character typed
  into a field, Return in it, a page chosen);
- in a real browser through the web console (as root, as the end-to-end
  test does it): a Cockpit page with one static form, from the start of its
  navigation to ready (its channel to the bridge open), beside the editor's
  page from the start of its navigation to its main window drawn with the
  focus on its first field (it opens on the admin's own preferences), with
  no file and with the hosting file, each timed in the page;
  and the timeline of each page (files fetched, the page's own marks);
- a click to the changed window drawn: a page of tabs chosen, a new index
  file's row, and the hosting file's Servers page when first chosen (its
  rows are made then); timed in the page from the click to the next frame
  painted after the change.
"""
import importlib.util
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "cockpit_e2e", os.path.join(HERE, "..", "tests", "e2e", "cockpit_e2e.py"))
e2e = importlib.util.module_from_spec(spec)
spec.loader.exec_module(e2e)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions as EC  # noqa: E402


def find(tree, label):
    if tree.get("label") == label or tree.get("caption") == label:
        return tree
    for child in tree["children"]:
        found = find(child, label)
        if found:
            return found
    return None


def lines_until_quiet(process, seconds=0.2):
    """What the editor writes within `seconds` of quiet."""
    import select
    got = b""
    while select.select([process.stdout], [], [], seconds)[0]:
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            break
        got += chunk
    return got


def walk_tree(node):
    yield node
    for child in node["children"]:
        yield from walk_tree(child)


def first_strip(tree):
    return next(node for node in walk_tree(tree) if node["kind"] == "clicktab")


def send_and_count(process, what, message):
    line = (json.dumps(message, separators=(",", ":")) + "\n").encode()
    process.stdin.write(line)
    process.stdin.flush()
    answer = lines_until_quiet(process)
    print(f"  {what}: {len(line)} bytes in, {len(answer)} bytes out")


def protocol_bytes(editor, environment, label):
    process = subprocess.Popen([editor], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=dict(os.environ, **environment))
    opened = process.stdout.readline()
    tree = json.loads(opened)["tree"]
    print(f"  first window, {label}: {len(opened)} bytes")
    if label == "hosting file":
        # A server of the 2,000 chosen on the Servers page: what it changes
        # (its hosts' and users' lists) comes back, the servers' rows do not.
        servers = next(node for node in walk_tree(tree) if node["kind"] == "listbrowser" and
                       [column["title"] for column in node["columns"]] == ["Name", "Port"])
        for what, message in [("a page chosen", {"type": "tab", "id": first_strip(tree)["id"],
                                                 "tab": 1}),
                              ("a server chosen", {"type": "row", "id": servers["id"], "row": 1}),
                              ("the next server chosen",
                               {"type": "row", "id": servers["id"], "row": 2})]:
            send_and_count(process, what, message)
    if label == "no file":
        field = find(tree, "Directory")
        steps = [
            ("a character typed", {"type": "text", "id": field["id"], "text": "logsx"}),
            ("Return in the field", {"type": "edit", "id": field["id"], "text": "logsx",
                                     "end": "return"}),
            ("a page chosen", {"type": "tab", "id": first_strip(tree)["id"], "tab": 1}),
        ]
        for what, message in steps:
            send_and_count(process, what, message)
    process.stdin.close()
    process.wait()


def timed(action, runs):
    return statistics.median(action() for _ in range(runs))


# Where a page's time went, each from the start of its navigation: the
# document and each file answered (its headers) and fetched, the document
# parsed, the page's own marks (qm-...) and its first paint.
TIMELINE = """
const seen = {};
const page = performance.getEntriesByType("navigation")[0];
seen["document fetched"] = page.responseEnd;
seen["document parsed"] = page.domInteractive;
for (const file of performance.getEntriesByType("resource")) {
    const name = file.name.replace(/.*\\//, "");
    seen[name + " answered"] = file.responseStart;
    seen[name + " fetched"] = file.responseEnd;
}
for (const mark of performance.getEntriesByType("mark")) {
    if (!(mark.name in seen))
        seen[mark.name] = mark.startTime;
}
for (const paint of performance.getEntriesByType("paint"))
    seen[paint.name] = paint.startTime;
return seen;
"""


def print_timeline(title, samples):
    """The median of each point of the page's timeline over the runs."""
    points = {name: statistics.median(s[name] for s in samples if name in s)
              for name in samples[0]}
    print(f"  {title}:")
    for name, at in sorted(points.items(), key=lambda point: point[1]):
        print(f"    {at:7.1f} ms  {name}")


# The time from the navigation's start to the frame painted after the main
# window is there, with the focus on its first field.
OPEN_TO_FRAME = """
const done = arguments[arguments.length - 1];
function look() {
    const field = document.activeElement;
    if (document.querySelector(".qm-editor .qm-window") && field && field.labels &&
        field.labels.length && field.labels[0].textContent === "Directory")
        requestAnimationFrame(() => done(performance.now()));
    else
        requestAnimationFrame(look);
}
look();
"""


CLICK_TO_FRAME = """
const [selector, text, changed, done] = [arguments[0], arguments[1], arguments[2],
                                         arguments[arguments.length - 1]];
const target = Array.from(document.querySelectorAll(selector))
    .find(e => e.textContent === text && e.offsetParent !== null);
const check = new Function(changed);
const start = performance.now();
target.click();
function look() {
    if (check())
        requestAnimationFrame(() => done(performance.now() - start));
    else
        requestAnimationFrame(look);
}
look();
"""


def install_static_form(users):
    """The anchor, a Cockpit page with one static form, in the admin's own
    package folder."""
    static = os.path.join(users.home(users.admin), ".local/share/cockpit/qmstatic")
    shutil.copytree(os.path.join(HERE, "web_static"), static)
    subprocess.run(["chown", "-R", f"{users.admin}:{users.admin}", static], check=True)


def main():
    editor, hosting = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    with tempfile.TemporaryDirectory() as empty, tempfile.TemporaryDirectory() as loaded:
        os.makedirs(f"{loaded}/env")
        shutil.copy(hosting, f"{loaded}/env/quillmarsh.prefs")
        print("protocol bytes:")
        protocol_bytes(editor, {"QUILLMARSH_ENV": f"{empty}/env",
                                "QUILLMARSH_ENVARC": f"{empty}/envarc"}, "no file")
        protocol_bytes(editor, {"QUILLMARSH_ENV": f"{loaded}/env",
                                "QUILLMARSH_ENVARC": f"{loaded}/envarc"}, "hosting file")
    if os.geteuid() != 0:
        print("the browser's figures need root (a user made for the run): skipped")
        return 0
    page_maker = os.path.join(HERE, "..", "cmake", "cockpit-page.cmake")
    session = e2e.console_session(editor, page_maker, prepare=install_static_form)
    with session as (users, browser, _):
        home = users.home(users.admin)
        driver = browser.driver

        # Each time is the page's own, from the start of its navigation.
        timelines = {}

        def static_page():
            driver.get(browser.base + "/cockpit/@localhost/qmstatic/index.html")
            browser.wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "body.qm-ready")))
            timelines.setdefault("static", []).append(driver.execute_script(TIMELINE))
            return driver.execute_script("return window.qmReadyAt")

        def editor_page(what=None):
            browser.open_page()
            drawn = driver.execute_async_script(OPEN_TO_FRAME)
            if what:
                seen = driver.execute_script(TIMELINE)
                seen["main window drawn (next frame)"] = drawn
                timelines.setdefault(what, []).append(seen)
            return drawn

        def with_prefs(text):
            path = e2e.prefs_path(home, "env")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as prefs:
                prefs.write(text)
            subprocess.run(["chown", "-R", f"{users.admin}:{users.admin}",
                            os.path.join(home, ".config")], check=True)

        static_page()
        timelines.clear()
        anchor = timed(static_page, runs)
        shutil.rmtree(os.path.join(home, ".config"), ignore_errors=True)
        alone = timed(lambda: editor_page("no file"), runs)
        with open(hosting) as source:
            with_prefs(source.read())
        loaded_ms = timed(lambda: editor_page("hosting file"), runs)
        print(f"page drawn in the browser, median of {runs}:")
        print(f"  Cockpit page with one static form   {anchor:7.1f} ms")
        print(f"  editor's main window, no file       {alone:7.1f} ms  ({alone / anchor:.2f} x the form)")
        print(f"  editor's main window, hosting file  {loaded_ms:7.1f} ms  "
              f"({loaded_ms / anchor:.2f} x the form)")
        print(f"the timelines, from the start of the navigation, median of {runs} (the "
              "page's marks: its script run, the editor asked for, started, its first bytes "
              "and line, the main window built and focused):")
        print_timeline("Cockpit page with one static form", timelines["static"])
        print_timeline("editor's page, no file", timelines["no file"])
        print_timeline("editor's page, hosting file", timelines["hosting file"])

        def page_shown(index):
            return f"return document.querySelectorAll('[role=tabpanel]')[{index}].hidden === false;"

        # The hosting file's servers, drawn when their page is first chosen.
        servers_shown = (page_shown(1)[:-1] + " && document.querySelectorAll('[role=tabpanel]')[1]"
                         ".querySelector('[role=option]') !== null;")
        first_servers = []
        for _ in range(runs):
            editor_page()
            first_servers.append(driver.execute_async_script(CLICK_TO_FRAME, "[role=tab]",
                                                             "Servers", servers_shown))
        shutil.rmtree(os.path.join(home, ".config"), ignore_errors=True)
        editor_page()
        tabs = []
        for _ in range(runs):
            for tab, index in (("Servers", 1), ("Basic Settings", 0)):
                tabs.append(driver.execute_async_script(CLICK_TO_FRAME, "[role=tab]", tab,
                                                        page_shown(index)))
        rows = []
        for count in range(runs):
            changed = (f"return document.querySelectorAll('.qm-field-list')[0]"
                       f".querySelectorAll('[role=option]').length === {5 + count};")
            rows.append(driver.execute_async_script(CLICK_TO_FRAME, "button", "New", changed))
        print("a click to the changed window drawn (to the next frame):")
        print(f"  a page of tabs chosen   median {statistics.median(tabs):5.1f} ms, "
              f"worst {max(tabs):5.1f} ms")
        print(f"  a new index file's row  median {statistics.median(rows):5.1f} ms, "
              f"worst {max(rows):5.1f} ms")
        print(f"  the hosting file's Servers page first chosen  median "
              f"{statistics.median(first_servers):5.1f} ms, worst {max(first_servers):5.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
