"""The web editor as its page meets it, without a browser: the first line
is the main window, the editor's messages go to standard error and never
into the protocol, the end of the input ends the editor with nothing
written, Save through a shortcut writes, and a terminal for its input or
output is refused.

Argument: the web editor.
"""
import json
import os
import pty
import subprocess
import sys
import tempfile

failures = []


def fail(what):
    print("FAIL " + what)
    failures.append(what)


def find(tree, label):
    if tree.get("label") == label:
        return tree
    for child in tree["children"]:
        found = find(child, label)
        if found:
            return found
    return None


def start(editor, folder):
    environment = dict(os.environ, QUILLMARSH_ENV=f"{folder}/env",
                       QUILLMARSH_ENVARC=f"{folder}/envarc")
    return subprocess.Popen([editor], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=environment)


def send(process, message):
    process.stdin.write((json.dumps(message) + "\n").encode())
    process.stdin.flush()


def finish(process):
    """Ends the input; the editor's status, its messages to the page and
    its standard error."""
    out, err = process.communicate(timeout=30)
    messages = []
    for line in out.decode("latin-1").split("\n"):
        try:
            messages.append(json.loads(line)) if line else None
        except ValueError:
            fail(f"a line of the protocol is no JSON: {line!r}")
    return process.returncode, messages, err.decode("latin-1")


def read(path):
    with open(path, "rb") as prefs:
        return prefs.read()


def write_prefs(folder, text):
    os.makedirs(f"{folder}/env", exist_ok=True)
    with open(f"{folder}/env/quillmarsh.prefs", "wb") as prefs:
        prefs.write(text)


ORIGINAL = b"logdir 'old logs'\nserver 'www' 80\n"


def end_of_input_writes_nothing(editor):
    with tempfile.TemporaryDirectory() as folder:
        write_prefs(folder, ORIGINAL)
        process = start(editor, folder)
        opened = json.loads(process.stdout.readline())
        field = find(opened["tree"], "Directory")
        if opened["type"] != "open" or field is None or field["text"] != "old logs":
            fail(f"the first line is not the main window with the file's Directory: {opened}")
            return
        send(process, {"type": "text", "id": field["id"], "text": "new logs"})
        status, _, _ = finish(process)
        if status != 0:
            fail(f"the editor ends with status {status} at the end of its input")
        if read(f"{folder}/env/quillmarsh.prefs") != ORIGINAL:
            fail("the end of the input wrote the file")
        if os.path.exists(f"{folder}/envarc"):
            fail("the end of the input wrote the permanent copy")


def save_through_a_shortcut_writes(editor):
    with tempfile.TemporaryDirectory() as folder:
        write_prefs(folder, ORIGINAL)
        process = start(editor, folder)
        opened = json.loads(process.stdout.readline())
        field = find(opened["tree"], "Directory")
        send(process, {"type": "edit", "id": field["id"], "text": "new logs", "end": "leave"})
        send(process, {"type": "shortcut", "id": opened["window"], "key": "s"})
        status, lines, _ = finish(process)
        written = read(f"{folder}/env/quillmarsh.prefs")
        if status != 0 or b"logdir 'new logs'\n" not in written:
            fail(f"Save wrote {written!r}, status {status}")
        if read(f"{folder}/envarc/quillmarsh.prefs") != written:
            fail("Save did not write the same permanent copy")
        if not any(message["type"] == "close" for message in lines):
            fail("the main window never closed")


def messages_go_to_standard_error(editor):
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(f"{folder}/env/quillmarsh.prefs")
        process = start(editor, folder)
        status, lines, err = finish(process)
        if "Unable to read 'ENV:quillmarsh.prefs'" not in err:
            fail(f"the read failure is not on standard error: {err!r}")
        if not lines or lines[0]["type"] != "open":
            fail("the protocol does not start with the main window")
            return
        requesters = [o.get("requester") for message in lines for o in
                      message.get("objects", [])] + [lines[0]["tree"]["requester"]]
        if not any(r and r["title"] == "Not Read - QuillMarsh Preferences" for r in requesters):
            fail("no Not Read requester reached the page")


def a_terminal_is_refused(editor):
    with tempfile.TemporaryDirectory() as folder:
        leader, follower = pty.openpty()
        environment = dict(os.environ, QUILLMARSH_ENV=f"{folder}/env",
                           QUILLMARSH_ENVARC=f"{folder}/envarc")
        process = subprocess.run([editor], stdin=follower, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=environment, timeout=30)
        os.close(leader)
        os.close(follower)
        said = process.stdout.decode() + process.stderr.decode()
        if process.returncode != 1 or "Unable to lock the default pubscreen" not in said:
            fail(f"a terminal for its input: status {process.returncode}, said {said!r}")


def main():
    editor = sys.argv[1]
    end_of_input_writes_nothing(editor)
    save_through_a_shortcut_writes(editor)
    messages_go_to_standard_error(editor)
    a_terminal_is_refused(editor)
    if failures:
        return 1
    print("web editor program: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
