#include "platform/dos/walk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"
#include "platform/dos/shown_name.h"

namespace dos {

namespace {

constexpr int MOST_LINKS = 40;  // as the kernel follows at most

// A name to look up on the way. The last name of a link's target carries
// the link, when the rule says that what it names must be the link
// owner's.
struct Step {
    explicit Step(std::string name) : name(std::move(name)) {}

    std::string name;
    bool judged = false;
    uid_t link_owner = 0;
    std::string link;  // as walked, for the message
    std::string to;    // the link's text
};

// The names of `path` as steps, without empty names and ".".
std::deque<Step> steps_of(const std::string& path) {
    std::deque<Step> steps;
    for (std::size_t at = 0; at < path.size();) {
        std::size_t slash = path.find('/', at);
        std::size_t end = slash == std::string::npos ? path.size() : slash;
        std::string name = path.substr(at, end - at);
        if (!name.empty() && name != ".") {
            steps.emplace_back(name);
        }
        at = end + 1;
    }
    return steps;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder == "/" ? "/" + name : folder + "/" + name;
}

int link_refused(const Step& step) {
    set_detailed_error(ERROR_LINK_NOT_TRUSTED, "Not followed when run as root: the symbolic link " +
                                                   shown_name(step.link.c_str()) +
                                                   " belongs neither to root nor to the owner of " +
                                                   shown_name(step.to.c_str()));
    return ERROR_LINK_NOT_TRUSTED;
}

// What the link `link` (open, of `info`) says, into `to`; 0, or why not.
int link_text(int link, const struct stat& info, std::string* to) {
    std::vector<char> text(static_cast<std::size_t>(info.st_size) + PATH_MAX);
    ssize_t length = readlinkat(link, "", text.data(), text.size() - 1);
    if (length < 0) {
        return errno;
    }
    to->assign(text.data(), static_cast<std::size_t>(length));
    return 0;
}

// The walk under way: the folder reached, its path as walked, the names
// still to look up and the links followed.
struct Walk {
    ~Walk() {
        if (at >= 0) {
            close(at);
        }
    }

    int at = -1;
    std::string shown;
    std::deque<Step> steps;
    int links = 0;
    int flags = WALK_ONLY;
};

// Starts the walk, or goes on with a link's target: at the root for an
// absolute path, else where the walk is (the current directory at first).
int start_at(Walk* walk, const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute || walk->at < 0) {
        int start = open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (start < 0) {
            return errno;
        }
        if (walk->at >= 0) {
            close(walk->at);
        }
        walk->at = start;
        walk->shown.assign(absolute ? 1 : 0, '/');
    }
    return 0;
}

// Opens the folder of the walk's last name in one call where the kernel
// can and no link stands on the way to it, as the walk would have: that
// leaves the last name to walk. False when the walk must go name by name.
bool open_folder_at_once(Walk* walk, const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == ".") {
        return false;
    }
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    open_how how = {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long opened = syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    if (opened < 0) {
        return false;
    }
    walk->at = static_cast<int>(opened);
    walk->shown = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    walk->steps.erase(walk->steps.begin(), walk->steps.end() - 1);
    return true;
}

// Follows the link of `step` (open as `link`, of `info`): its target's
// names come next, the last of them judged by the rule when it applies.
int follow(Walk* walk, const Step& step, int link, const struct stat& info) {
    if (++walk->links > MOST_LINKS) {
        return ELOOP;
    }
    std::string to;
    int error = link_text(link, info, &to);
    if (error != 0) {
        return error;
    }
    std::deque<Step> target = steps_of(to);
    if (target.empty()) {
        target.emplace_back(".");
    }
    if (geteuid() != 0 || info.st_uid == 0) {
        target.back().judged = false;
    } else {
        Step& last = target.back();
        last.judged = true;
        last.link_owner = info.st_uid;
        last.link = joined(walk->shown, step.name);
        last.to = to;
    }
    error = start_at(walk, to);
    walk->steps.insert(walk->steps.begin(), target.begin(), target.end());
    return error;
}

// Makes the folder `name` in the walk's folder, unless someone just did,
// and looks it up; owned as owned_by_folder says when made here. -1, with
// errno set, when it can be neither made nor found, or not owned so.
int make_folder(const Walk& walk, const std::string& name) {
    bool made = mkdirat(walk.at, name.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        return -1;
    }
    int folder = openat(walk.at, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat above;
    if (!made || folder < 0 || fstat(walk.at, &above) != 0 || !owned_by_folder(above) ||
        fchownat(folder, "", above.st_uid, above.st_gid, AT_EMPTY_PATH) == 0) {
        return folder;
    }
    int error = errno;
    close(folder);
    errno = error;
    return -1;
}

// Looks up `step` in the walk's folder, not following a link; the name
// opened, or -1 with errno set.
int look_up(const Walk& walk, const Step& step, bool last) {
    int found = openat(walk.at, step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (found < 0 && errno == ENOENT && !last && (walk.flags & WALK_MAKING_FOLDERS) != 0) {
        found = make_folder(walk, step.name);
    }
    return found;
}

// Whether the link open as `link` is one of the system's own links to open
// files (/proc/self/fd/1 and the like), whose text is no path to walk.
bool on_proc(int link) {
    struct statfs system;
    return fstatfs(link, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// Goes through the system's link `step` (open as `*found`, of `*info`) to
// the file it stands for, as the kernel does, into `*found` and `*info`;
// 0, or why not. Run as root, the link must be root's or the owner's of
// that file, as any other link.
int go_through(const Walk& walk, const Step& step, int* found, struct stat* info) {
    int through = openat(walk.at, step.name.c_str(), O_PATH | O_CLOEXEC);
    uid_t link_owner = info->st_uid;
    int error = through < 0 || fstat(through, info) != 0 ? errno : 0;
    close(*found);
    *found = through;
    if (error == 0 && geteuid() == 0 && link_owner != 0 && info->st_uid != link_owner) {
        Step judged(step.name);
        judged.link = joined(walk.shown, step.name);
        judged.to = "a file open in a process";
        error = link_refused(judged);
    }
    return error;
}

// Puts the end of the walk into `place`: `end` (or -1) named `name`.
void arrive(Walk* walk, const std::string& name, int end, const struct stat& info, Place* place) {
    place->folder = walk->at;
    walk->at = -1;
    place->name = name;
    place->shown = joined(walk->shown, name);
    place->end = end;
    place->info = info;
}

// Takes the next step of the walk; 0 while it goes on, 1 once the walk
// arrived at `place`, else why it cannot.
int take_step(Walk* walk, Place* place) {
    Step step = walk->steps.front();
    walk->steps.pop_front();
    bool last = walk->steps.empty();
    struct stat info = {};
    bool through_system_link = false;
    int found = step.name == "." ? dup(walk->at) : look_up(*walk, step, last);
    if (found < 0) {
        int error = errno;
        if (error == ENOENT && step.judged) {
            return link_refused(step);
        }
        if (error == ENOENT && last) {
            arrive(walk, step.name, -1, info, place);
            return 1;
        }
        return error;
    }
    int error = fstat(found, &info) != 0 ? errno : 0;
    if (error == 0 && step.judged && info.st_uid != step.link_owner) {
        error = link_refused(step);
    }
    if (error == 0 && S_ISLNK(info.st_mode) && on_proc(found)) {
        error = go_through(*walk, step, &found, &info);
        through_system_link = true;
    }
    if (error == 0 && S_ISLNK(info.st_mode)) {
        error = follow(walk, step, found, info);
        close(found);
        return error;
    }
    if (error == 0 && last) {
        arrive(walk, step.name, found, info, place);
        place->through_system_link = through_system_link;
        return 1;
    }
    if (error == 0 && !S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
    }
    if (error != 0) {
        close(found);
        return error;
    }
    close(walk->at);
    walk->at = found;
    walk->shown = step.name == "." ? walk->shown : joined(walk->shown, step.name);
    return 0;
}

}  // namespace

Place::~Place() {
    if (end >= 0) {
        close(end);
    }
    if (folder >= 0) {
        close(folder);
    }
}

int walk(const std::string& path, int flags, Place* place) {
    Walk walk;
    walk.flags = flags;
    walk.steps = steps_of(path);
    if (walk.steps.empty()) {
        return EISDIR;
    }
    int error = open_folder_at_once(&walk, path) ? 0 : start_at(&walk, path);
    while (error == 0) {
        error = walk.steps.empty() ? EISDIR : take_step(&walk, place);
    }
    return error == 1 ? 0 : error;
}

std::string descriptor_path(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// The name again, in the folder walked, not following a link, and taken only
// when it is still the file the walk found: one renamed there meanwhile is
// refused before anything is read of it.
int open_for_reading(const Place& place) {
    constexpr int HOW = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (place.through_system_link) {
        return open(descriptor_path(place.end).c_str(), HOW);
    }
    int descriptor = openat(place.folder, place.name.c_str(), HOW | O_NOFOLLOW);
    struct stat info;
    if (descriptor >= 0 && (fstat(descriptor, &info) != 0 || info.st_ino != place.info.st_ino ||
                            info.st_dev != place.info.st_dev)) {
        close(descriptor);
        errno = EAGAIN;
        return -1;
    }
    return descriptor;
}

bool owned_by_folder(const struct stat& folder) { return geteuid() == 0 && folder.st_uid != 0; }

}  // namespace dos
