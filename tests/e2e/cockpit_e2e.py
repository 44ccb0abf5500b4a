"""The web editor in a real browser, through the Cockpit web console.

cockpit-ws runs in the foreground on a free loopback port; an admin made for
the test (with a password and sudo, since the console refuses root) logs in
with headless Chromium driven by Selenium, opens the page and edits as a
person does, with the keyboard and the mouse; the files are checked byte for
byte. Then, with administrative access, the same on a service user's file,
whose owner stays; a server named as markup runs no script; closing the tab
ends the editor with nothing written.

Arguments: the web editor, the script that makes its page
(cmake/cockpit-page.cmake), the folder for screenshots.
Exits 77 when a piece is missing or the test cannot make users (not root).
"""
import contextlib
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77

try:
    from selenium import webdriver
    from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions as EC
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("SKIP python3-selenium is not installed")
    sys.exit(SKIP)

COCKPIT_WS = "/usr/lib/cockpit/cockpit-ws"
CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
WAIT = 20

# What the whole edit writes, with the built-in defaults it starts from.
EDITED = """\
# Created with QuillMarshPrefs
#
logdir '/var/log/qm'
logsize 1048576
dyndns_active 0
dyndns_webip 1
dyndns_frequency 30
dyndns_host ''
dyndns_user ''
dyndns_pass ''
indexfile 'index.html'
indexfile 'index.htm'
indexfile 'default.html'
indexfile 'default.htm'
mimetype 'html' 'text/html; charset=ISO-8859-1'
mimetype 'htm' 'text/html; charset=ISO-8859-1'
mimetype 'txt' 'text/plain; charset=ISO-8859-1'
mimetype 'png' 'image/png'
mimetype 'jpg' 'image/jpeg'
mimetype 'jpeg' 'image/jpeg'
mimetype 'gif' 'image/gif'
mimetype 'qm' 'text/x-quillmarsh'
user 'ann'
userpassword 's3cret'
userlevel 1
userflags 1
mimedefault 'application/octet-stream'
# ------------------ www.example.org
server 'www.example.org' 8080
vhost '*.example.org' 0
path '/docs/' '/srv/docs' 0 0 0 5
vhost '#?' -128
path '/' 'htdocs' 0 0 0 5
"""

# The service user's file before the admin edits it.
SERVICE_FILE = """\
# Created with QuillMarshPrefs
#
logdir 'logs'
logsize 1048576
dyndns_active 0
dyndns_webip 1
dyndns_frequency 30
dyndns_host ''
dyndns_user ''
dyndns_pass ''
mimedefault 'application/octet-stream'
# ------------------ svc.example.org
server 'svc.example.org' 80
"""

MARKUP_NAME = "<img src=x onerror=\"window.qmScriptRan=1\">"

failures = []


def fail(what):
    print("FAIL " + what)
    failures.append(what)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


class Users:
    """The admin and the service user, made for the test and removed after."""

    def __init__(self):
        tag = str(os.getpid())
        self.admin = "qmadmin" + tag
        self.service = "qmsvc" + tag
        self.password = "Quill-" + tag + "-marsh"
        self.sudoers = "/etc/sudoers.d/qm-e2e-" + tag
        self.made = []

    def make(self):
        for name in (self.admin, self.service):
            run("useradd", "--create-home", "--shell", "/bin/bash", name)
            self.made.append(name)
        subprocess.run(["chpasswd"], input=f"{self.admin}:{self.password}\n", text=True,
                       check=True)
        with open(self.sudoers, "w") as rule:
            rule.write(f"{self.admin} ALL=(ALL) ALL\n")
        os.chmod(self.sudoers, 0o440)
        # The service user's home is its own alone.
        os.chmod(self.home(self.service), 0o700)

    def home(self, name):
        return pwd.getpwnam(name).pw_dir

    def remove(self):
        if os.path.exists(self.sudoers):
            os.remove(self.sudoers)
        for name in self.made:
            end_processes_of(name)
            subprocess.run(["userdel", "--remove", name], stderr=subprocess.DEVNULL)


def processes_of(name):
    uid = pwd.getpwnam(name).pw_uid
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.stat("/proc/" + entry).st_uid == uid:
                    found.append(int(entry))
            except FileNotFoundError:
                pass
    return found


def end_processes_of(name):
    """Waits for the sessions that the test's console started for `name` to
    end, then ends those left, each by its id."""
    deadline = time.time() + 10
    while processes_of(name) and time.time() < deadline:
        time.sleep(0.2)
    for pid in processes_of(name):
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass


def editors_running(program):
    """The ids of the web editors running from `program`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == program:
                    found.append(int(entry))
            except OSError:
                pass
    return found


def install_page(users, program, page_maker):
    """The page, made by `page_maker`, in the admin's own Cockpit packages,
    starting a copy of the program that the admin and root can run."""
    home = users.home(users.admin)
    folder = os.path.join(home, ".local/share/cockpit/quillmarsh")
    os.makedirs(folder)
    copied = os.path.join(folder, "quillmarsh-prefs-web")
    shutil.copy(program, copied)
    run("cmake", f"-DQM_WEB_PROGRAM={copied}", f"-DOUTPUT={folder}", "-P", page_maker)
    run("chown", "-R", f"{users.admin}:{users.admin}", os.path.join(home, ".local"))
    return copied


def prefs_path(home, volume):
    return os.path.join(home, ".config/quillmarsh", volume, "quillmarsh.prefs")


def write_service_file(users, text):
    home = users.home(users.service)
    path = prefs_path(home, "env")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as prefs:
        prefs.write(text)
    run("chown", "-R", f"{users.service}:{users.service}", os.path.join(home, ".config"))
    os.chmod(path, 0o600)
    return path


def read(path):
    try:
        with open(path) as prefs:
            return prefs.read()
    except FileNotFoundError:
        return None


class Browser:
    def __init__(self, port, profile):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile, "--window-size=1280,1000"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        for argument in arguments:
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        self.base = f"http://127.0.0.1:{port}"
        self.wait = WebDriverWait(self.driver, WAIT, poll_frequency=0.005)

    def quit(self):
        self.driver.quit()

    def login(self, user, password):
        self.driver.get(self.base + "/")
        self.wait.until(EC.visibility_of_element_located((By.ID, "login-user-input"))).send_keys(
            user)
        self.driver.find_element(By.ID, "login-password-input").send_keys(password)
        self.driver.find_element(By.ID, "login-button").click()
        self.wait.until(EC.title_contains(user))

    def gain_administrative_access(self, password):
        """The shell's Limited access button, and the password again."""
        self.driver.get(self.base + "/system")
        self.button("Limited access").click()
        self.wait.until(EC.visibility_of_element_located(
            (By.ID, "switch-to-admin-access-password"))).send_keys(password)
        self.button("Authenticate").click()
        self.wait.until(lambda driver: self.find_button("Administrative access"))

    def open_page(self):
        self.driver.get(self.base + "/cockpit/@localhost/quillmarsh/index.html")
        self.wait.until(EC.element_to_be_clickable((By.ID, "open-editor")))

    def open_service_users(self, name):
        """The page, then the service user `name`'s preferences in place of
        the admin's own, which it opened on."""
        self.open_page()
        self.wait_main_window()
        self.driver.execute_script("window.qmFirstWindow = document.querySelector("
                                   "'.qm-editor .qm-window');")
        self.driver.find_element(By.ID, "whose-user").click()
        self.keys(name)
        self.driver.find_element(By.ID, "open-editor").click()
        self.wait.until(lambda driver: driver.execute_script(
            "const shown = document.querySelector('.qm-editor .qm-window');"
            "return shown !== null && shown !== window.qmFirstWindow;"))

    def find_button(self, text, within=None):
        scope = within or self.driver
        try:
            for button in scope.find_elements(By.CSS_SELECTOR, "button"):
                if button.is_displayed() and button.is_enabled() and button.text.strip() == text:
                    return button
        except StaleElementReferenceException:
            pass
        return None

    def button(self, text, within=None):
        return self.wait.until(lambda driver: self.find_button(text, within))

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def alt(self, letter):
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()

    def replace_text(self, text):
        """Selects what the focused field holds and types `text` over it."""
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("a").key_up(
            Keys.CONTROL).send_keys(text).perform()

    def open_windows(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "dialog.qm-window[open]")

    def dialog(self, depth):
        """The property window in front, once `depth` are open."""
        self.wait.until(lambda driver: len(self.open_windows()) == depth)
        return self.open_windows()[-1]

    def dialog_gone(self, depth):
        """Waits until the window in front of `depth` closed."""
        self.wait.until(lambda driver: len(self.open_windows()) == depth - 1)

    def focused_label(self):
        """The label of the focused control."""
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e.labels && e.labels.length ? e.labels[0].textContent : e.textContent;")

    def wait_focus_on(self, label):
        self.wait.until(lambda driver: self.focused_label() == label)

    def tab(self, text, within=None):
        scope = within or self.driver
        return self.wait.until(lambda driver: next(
            (t for t in scope.find_elements(By.CSS_SELECTOR, "[role=tab]")
             if t.is_displayed() and t.text == text), None))

    def panel_button(self, text, within=None):
        """The button `text` of the page of tabs shown."""
        scope = within or self.driver.find_element(By.CSS_SELECTOR, ".qm-editor")
        return self.button(text, scope)

    def wait_ended(self):
        self.wait.until(EC.text_to_be_present_in_element((By.ID, "whose-note"),
                                                         "The editor has ended"))

    def wait_main_window(self):
        self.wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, ".qm-editor .qm-window")))

    def rows(self, list_label):
        return self.driver.execute_script(
            "for (const l of document.querySelectorAll('.qm-field-list')) {"
            "  if (l.querySelector('.qm-label').textContent === arguments[0])"
            "    return Array.from(l.querySelectorAll('[role=option]')).map("
            "        r => Array.from(r.children).map(c => c.textContent).join('|'));"
            "} return null;", list_label)

    def field(self, label):
        """The enabled field shown with the label `label`."""
        def found(driver):
            for caption in driver.find_elements(By.CSS_SELECTOR, "label.qm-label"):
                if caption.text == label and caption.is_displayed():
                    field = driver.find_element(By.ID, caption.get_attribute("for"))
                    return field if field.is_enabled() else None
            return None
        return self.wait.until(found)

    def row(self, list_label, first_column):
        """The row of the list `list_label` whose first column is that."""
        def found(driver):
            for field in driver.find_elements(By.CSS_SELECTOR, ".qm-field-list"):
                if field.find_element(By.CSS_SELECTOR, ".qm-label").text == list_label:
                    for row in field.find_elements(By.CSS_SELECTOR, "[role=option]"):
                        if row.find_element(By.CSS_SELECTOR, ".qm-cell").text == first_column:
                            return row
            return None
        return self.wait.until(found)

    def shot(self, path):
        self.driver.save_screenshot(path)


def whole_edit(browser, shots):
    """A server with a virtual host and a path, a user and a MIME type, then
    Save, with the keyboard and the mouse."""
    # The page opens on the admin's own preferences.
    browser.open_page()
    browser.wait_main_window()
    browser.wait_focus_on("Directory")
    browser.replace_text("/var/log/qm")
    browser.keys(Keys.TAB)
    if shots:
        browser.shot(os.path.join(shots, "main.png"))

    browser.tab("Servers").click()
    browser.panel_button("New").click()
    browser.panel_button("Properties").click()
    server = browser.dialog(1)
    browser.wait_focus_on("Name")
    browser.replace_text("www.example.org")
    browser.keys(Keys.TAB)
    browser.replace_text("8080")
    if shots:
        browser.shot(os.path.join(shots, "server.png"))
    browser.tab("Virtual Hosts", server).click()
    browser.button("New", server).click()
    browser.button("Properties", server).click()
    vhost = browser.dialog(2)
    browser.wait_focus_on("Pattern")
    browser.replace_text("*.example.org")
    browser.button("New", vhost).click()
    browser.button("Properties", vhost).click()
    browser.dialog(3)
    browser.wait_focus_on("Virtual path")
    browser.replace_text("/docs/")
    browser.keys(Keys.TAB)
    browser.replace_text("/srv/docs")
    browser.alt("o")
    browser.dialog_gone(3)
    browser.wait.until(lambda driver: browser.rows("Paths") == ["/docs/|/srv/docs|0|0|0|5"])
    browser.alt("o")
    browser.dialog_gone(2)
    browser.button("OK", server).click()
    browser.dialog_gone(1)
    browser.wait.until(lambda driver: browser.rows("Servers") == ["www.example.org|8080"])

    browser.tab("Users").click()
    browser.panel_button("New").click()
    browser.row("Users", "New User").click()
    browser.panel_button("Properties").click()
    browser.dialog(1)
    browser.wait_focus_on("Name")
    browser.replace_text("ann")
    browser.keys(Keys.TAB)
    browser.replace_text("s3cret")
    browser.keys(Keys.RETURN)
    browser.alt("o")
    browser.dialog_gone(1)

    browser.tab("Mime Types").click()
    browser.panel_button("New").click()
    extension = browser.field("Extension")
    extension.click()
    browser.replace_text("qm")
    browser.keys(Keys.TAB)
    browser.replace_text("text/x-quillmarsh")
    browser.alt("s")
    browser.wait_ended()


def check_bytes(path, expected, what):
    found = read(path)
    if found != expected:
        fail(f"{what}: {path} holds {found!r}, not {expected!r}")


@contextlib.contextmanager
def console_session(program, page_maker, prepare=lambda users: None):
    """The users made, the page installed for `program`, the console on a
    free loopback port and a browser logged in as the admin: gives the
    users, the browser and the copy of `program` that the page starts.
    `prepare(users)` runs before the console starts. Everything goes at the
    end, also when a timeout's SIGTERM ends the run."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    users = Users()
    profile = tempfile.mkdtemp()
    console = browser = None
    try:
        users.make()
        copied = install_page(users, program, page_maker)
        prepare(users)
        port = free_port()
        console = subprocess.Popen([COCKPIT_WS, "--no-tls", "--address=127.0.0.1",
                                    f"--port={port}"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        browser = Browser(port, profile)
        browser.login(users.admin, users.password)
        yield users, browser, copied
    finally:
        if browser:
            browser.quit()
        if console:
            console.terminate()
            console.wait()
        users.remove()
        shutil.rmtree(profile, ignore_errors=True)


def every_edit(users, browser, copied, shots):
    """The whole edit as the admin, closing the tab, a service user's file
    with administrative access, and a server named as markup."""
    admin_home = users.home(users.admin)

    # The admin's own preferences, as the admin.
    whole_edit(browser, shots)
    for volume in ("env", "envarc"):
        check_bytes(prefs_path(admin_home, volume), EDITED, "own " + volume)
        if os.stat(prefs_path(admin_home, volume)).st_uid != pwd.getpwnam(users.admin).pw_uid:
            fail("the admin's own file is not the admin's")

    # Closing the tab ends the editor, nothing written.
    before = read(prefs_path(admin_home, "env"))
    browser.open_page()
    browser.wait_main_window()
    browser.wait_focus_on("Directory")
    browser.replace_text("/dropped")
    browser.keys(Keys.TAB)
    editor_tab = browser.driver.current_window_handle
    if not editors_running(copied):
        fail("no editor runs while the page shows it")
    browser.driver.switch_to.new_window("tab")
    other_tab = browser.driver.current_window_handle
    browser.driver.switch_to.window(editor_tab)
    browser.driver.close()
    browser.driver.switch_to.window(other_tab)
    deadline = time.time() + WAIT
    while editors_running(copied) and time.time() < deadline:
        time.sleep(0.1)
    if editors_running(copied):
        fail("the editor still runs after its tab was closed")
    check_bytes(prefs_path(admin_home, "env"), before, "closing the tab")

    # A service user's file, with administrative access: written as the
    # service user's still.
    browser.gain_administrative_access(users.password)
    service_path = write_service_file(users, SERVICE_FILE)
    browser.open_service_users(users.service)
    browser.wait_focus_on("Directory")
    browser.replace_text("/var/log/svc")
    browser.alt("s")
    browser.wait_ended()
    check_bytes(service_path, SERVICE_FILE.replace("'logs'", "'/var/log/svc'"),
                "service user's file")
    service_uid = pwd.getpwnam(users.service).pw_uid
    for path in (service_path, prefs_path(users.home(users.service), "envarc")):
        owner = os.stat(path).st_uid if os.path.exists(path) else None
        if owner != service_uid:
            fail(f"{path} is not the service user's after the save: {owner}")

    # A server named as markup is text; a list longer than the rows made
    # at once gets the others after.
    others = [f"s{number}.example.org" for number in range(250)]
    write_service_file(users, f"server '{MARKUP_NAME}' 80\n" +
                       "".join(f"server '{name}' 81\n" for name in others))
    browser.open_service_users(users.service)
    browser.tab("Servers").click()
    browser.wait.until(lambda driver: browser.rows("Servers") ==
                       [MARKUP_NAME + "|80"] + [name + "|81" for name in others])
    images = browser.driver.execute_script("return document.querySelectorAll('img').length")
    ran = browser.driver.execute_script("return window.qmScriptRan === 1")
    if images != 0 or ran:
        fail(f"the server's name became markup: {images} images, script ran: {ran}")
    browser.panel_button("Cancel").click()
    browser.wait_ended()


def main():
    program, page_maker, shots = sys.argv[1:4]
    missing = [p for p in (COCKPIT_WS, CHROMIUM, DRIVER, "/usr/share/cockpit/shell",
                           "/usr/share/cockpit/systemd") if not os.path.exists(p)]
    if missing:
        print("SKIP missing: " + " ".join(missing))
        return SKIP
    if os.geteuid() != 0:
        print("SKIP the test makes users and needs root")
        return SKIP
    os.makedirs(shots, exist_ok=True)
    with console_session(program, page_maker) as (users, browser, copied):
        try:
            every_edit(users, browser, copied, shots)
        except TimeoutException:
            fail("timed out at " + traceback.format_exc())
            browser.shot(os.path.join(shots, "timed-out.png"))
    if failures:
        return 1
    print("cockpit end to end: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
