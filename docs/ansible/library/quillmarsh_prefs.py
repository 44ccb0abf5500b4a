#!/usr/bin/python3
# An Ansible module over quillmarsh-prefs-cli: settings by name, entries
# present or absent, with check mode and diff mode; changed only when a
# file differs.

DOCUMENTATION = r"""
module: quillmarsh_prefs
short_description: Settings and entries of the QuillMarsh preferences
description:
  - Makes settings and entries of the QuillMarsh web server's preferences as
    given, through quillmarsh-prefs-cli, which writes as the preferences
    editor's Save does (or its Use, or one named file).
  - Reports changed only when a file differs; a run that changes nothing
    leaves the files as they were, inode and times included.
options:
  settings:
    description: Settings by their words in the file, as logdir or dyndns_active.
    type: dict
  kind:
    description: The kind of the entry, as indexfile, mimetype, user, server,
      vhost, path or server-user; server-users with state absent is a user
      of that name on no server.
    type: str
  names:
    description: The names that pick the entry out, as [web, www.example.com]
      for a virtual host.
    type: list
    elements: str
  fields:
    description: The entry's fields, when present. A password goes to the
      command line in a file, never among its arguments.
    type: dict
  state:
    description: Whether the entry is there (made or made as given) or not.
    type: str
    choices: [present, absent]
    default: present
  file:
    description: A file to read and write instead of the preferences in use.
    type: path
  use:
    description: Writes the settings in use alone, as the editor's Use.
    type: bool
    default: false
  env:
    description: The folder of the settings in use (QUILLMARSH_ENV).
    type: path
  envarc:
    description: The folder of the permanent copy (QUILLMARSH_ENVARC).
    type: path
  executable:
    description: The command line's program.
    type: path
    default: quillmarsh-prefs-cli
"""

EXAMPLES = r"""
- name: A virtual host with its root path
  quillmarsh_prefs:
    kind: vhost
    names: [web, shop.example.com]
    fields: {priority: 5}
- quillmarsh_prefs:
    kind: path
    names: [web, shop.example.com, /]
    fields: {actual: /srv/shop}
- name: No bob on the web server
  quillmarsh_prefs:
    kind: server-user
    names: [web, bob]
    state: absent
- name: No bob on any server
  quillmarsh_prefs:
    kind: server-users
    names: [bob]
    state: absent
- quillmarsh_prefs:
    settings: {logdir: /var/log/quillmarsh}
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule

# The member of each kind's list in the document, and the field that names
# an entry.
KINDS = {
    "indexfile": (None, None),
    "mimetype": ("mimetypes", "extension"),
    "user": ("users", "name"),
    "server": ("servers", "name"),
    "vhost": ("vhosts", "pattern"),
    "path": ("paths", "virtual"),
    "server-user": ("users", "name"),
    "server-users": ("users", "name"),
}
NAME_COUNTS = {"vhost": 2, "path": 3, "server-user": 2}


# The fields whose values go to the command line in files, never among its
# arguments, which other users may see.
SECRETS = ("password", "dyndns_pass")


def value_text(value):
    """A value as the command line takes it: a checkbox as 0 or 1."""
    if isinstance(value, bool):
        return "1" if value else "0"
    return str(value)


def assignment(module, name, value):
    """NAME=VALUE, or for a secret NAME:=FILE with the value in a file of the
    module's own temporary folder."""
    if name not in SECRETS:
        return "%s=%s" % (name, value_text(value))
    descriptor, path = tempfile.mkstemp(dir=module.tmpdir)
    with os.fdopen(descriptor, "w", encoding="utf-8", errors="surrogateescape") as secret:
        secret.write(value_text(value))
    return "%s:=%s" % (name, path)


def find_server(document, name):
    """The servers that NAME or NAME:PORT names."""
    found = [s for s in document["servers"] if s["name"] == name]
    if not found and ":" in name:
        base, port = name.rsplit(":", 1)
        found = [s for s in document["servers"] if s["name"] == base and str(s["port"]) == port]
    return found


def present(document, kind, names):
    """Whether the entry that the names pick out is in the document."""
    if kind == "indexfile":
        return names[0] in document["indexfiles"]
    if kind == "server-users":
        return any(u["name"] == names[0] for s in document["servers"] for u in s["users"])
    if kind in ("mimetype", "user", "server"):
        if kind == "server":
            return bool(find_server(document, names[0]))
        member, field = KINDS[kind]
        return any(e[field] == names[0] for e in document[member])
    for server in find_server(document, names[0]):
        if kind == "server-user":
            if any(u["name"] == names[1] for u in server["users"]):
                return True
            continue
        for host in server["vhosts"]:
            if host["pattern"] != names[1]:
                continue
            if kind == "vhost" or any(p["virtual"] == names[2] for p in host["paths"]):
                return True
    return False


class Cli:
    def __init__(self, module):
        self.module = module
        params = module.params
        self.program = module.get_bin_path(params["executable"], required=True)
        self.options = []
        if params["file"]:
            self.options += ["--file", params["file"]]
        if params["use"]:
            self.options.append("--use")
        self.environ = {}
        for name, variable in (("env", "QUILLMARSH_ENV"), ("envarc", "QUILLMARSH_ENVARC")):
            if params[name]:
                self.environ[variable] = params[name]

    def run(self, arguments):
        return self.module.run_command(
            [self.program] + self.options + arguments, environ_update=self.environ,
            encoding=None)

    def document(self):
        status, out, err = self.run(["--json"])
        if status != 0:
            self.module.fail_json(msg=err.decode("utf-8", "surrogateescape").strip(), rc=status)
        return json.loads(out.decode("utf-8"))


def changes(module, document):
    """The command line's changes that make the file as asked."""
    params = module.params
    arguments = []
    if params["settings"]:
        arguments += ["set"] + [assignment(module, k, v) for k, v in params["settings"].items()]
    kind = params["kind"]
    if kind is None:
        return arguments
    if kind not in KINDS:
        module.fail_json(msg="unknown kind %s" % kind)
    names = params["names"] or []
    if len(names) != NAME_COUNTS.get(kind, 1):
        module.fail_json(msg="a %s is named by %d names" % (kind, NAME_COUNTS.get(kind, 1)))
    if kind == "server-users" and params["state"] != "absent":
        module.fail_json(msg="server-users goes with state absent alone")
    if params["state"] == "absent":
        if present(document, kind, names):
            arguments += ["delete", kind] + names
        return arguments
    fields = params["fields"] or {}
    return arguments + ["add", kind] + names + [
        assignment(module, k, v) for k, v in fields.items()]


def main():
    module = AnsibleModule(
        argument_spec=dict(
            settings=dict(type="dict", no_log=False),
            kind=dict(type="str"),
            names=dict(type="list", elements="str"),
            fields=dict(type="dict"),
            state=dict(type="str", choices=["present", "absent"], default="present"),
            file=dict(type="path"),
            use=dict(type="bool", default=False),
            env=dict(type="path"),
            envarc=dict(type="path"),
            executable=dict(type="path", default="quillmarsh-prefs-cli"),
        ),
        supports_check_mode=True,
    )
    cli = Cli(module)
    arguments = changes(module, cli.document())
    if not arguments:
        module.exit_json(changed=False)
    flags = (["--check"] if module.check_mode else []) + (["--diff"] if module._diff else [])
    status, out, err = cli.run(flags + arguments)
    text = out.decode("utf-8", "surrogateescape")
    if status not in (0, 1):
        module.fail_json(msg=err.decode("utf-8", "surrogateescape").strip(), rc=status)
    lines = text.splitlines()
    result = dict(changed=status == 1, msg=lines[-1] if lines else "")
    if module._diff and status == 1:
        result["diff"] = dict(prepared="\n".join(lines[:-1]) + "\n")
    module.exit_json(**result)


if __name__ == "__main__":
    main()
