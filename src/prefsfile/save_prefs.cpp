#include "prefsfile/save_prefs.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "model/basic_settings.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "prefsfile/line_block.h"
#include "prefsfile/line_check.h"

namespace {

// The writer of one file, or of none to only measure its lines: its lines
// go through a block of text.
struct Writer {
    explicit Writer(dos::File* file) : out(file) {}

    LineBlock out;
};

// The line of one setting, as its kind writes it.
void write_setting(Writer& w, const SettingInfo& info) {
    const BasicSettings& settings = basic_settings();
    w.out.text(info.keyword);
    w.out.text(" ");
    switch (info.kind) {
        case SETTING_TEXT: w.out.quoted(settings.text(info.id)); break;
        case SETTING_NUMBER: w.out.number(settings.number(info.id)); break;
        case SETTING_CHECKBOX: w.out.number(settings.selected(info.id) ? 1 : 0); break;
    }
    w.out.end_line();
}

// The header and every setting but mimedefault, which stands behind the
// global users.
void write_settings(Writer& w) {
    w.out.text("# Created with QuillMarshPrefs");
    w.out.end_line();
    w.out.text("#");
    w.out.end_line();
    for (const SettingInfo& info : setting_table) {
        if (info.id != GID_MIME_DEFAULT) {
            write_setting(w, info);
        }
    }
}

void write_users(Writer& w, const exec::List* users) {
    for (const UserNode* u : exec::entries<UserNode>(users)) {
        w.out.text("user ");
        w.out.quoted(u->name.c_str());
        w.out.end_line();
        w.out.text("userpassword ");
        w.out.quoted(u->password.c_str());
        w.out.end_line();
        w.out.text("userlevel ");
        w.out.number(u->level);
        w.out.end_line();
        w.out.text("userflags ");
        w.out.number(u->flags);
        w.out.end_line();
    }
}

// The levels of a path line, each after a space: made apart and appended
// at once, as they are most of the line's pieces.
std::string_view path_levels(const PathNode* path, char (&text)[4 * LEVEL_COUNT]) {
    char* end = text;
    for (std::uint8_t level : path->level) {
        *end++ = ' ';
        end = std::to_chars(end, end + 3, level).ptr;
    }
    return {text, static_cast<std::size_t>(end - text)};
}

void write_path(Writer& w, const PathNode* path) {
    w.out.text("path ");
    w.out.quoted(path->virtual_path.c_str());
    w.out.text(" ");
    w.out.quoted(path->actual_path.c_str());
    char levels[4 * LEVEL_COUNT];
    w.out.text(path_levels(path, levels));
    w.out.end_line();
}

void write_vhost(Writer& w, const VHostNode* host) {
    w.out.text("vhost ");
    w.out.quoted(host->pattern.c_str());
    w.out.text(" ");
    w.out.number(host->priority());
    w.out.end_line();
    for (const PathNode* p : exec::entries<PathNode>(host->paths())) {
        write_path(w, p);
    }
}

void write_server(Writer& w, const ServerNode* server) {
    w.out.text("# ------------------ ");
    w.out.unquoted(server->name.c_str());
    w.out.end_line();
    w.out.text("server ");
    w.out.quoted(server->name.c_str());
    w.out.text(" ");
    w.out.number(server->port);
    w.out.end_line();
    for (const VHostNode* h : exec::entries<VHostNode>(server->vhosts())) {
        write_vhost(w, h);
    }
    write_users(w, server->users());
}

void write_lists(Writer& w) {
    const ModelLists& lists = model();
    for (const IndexNode* i : exec::entries<IndexNode>(lists.index_files)) {
        w.out.text("indexfile ");
        w.out.quoted(i->name.c_str());
        w.out.end_line();
    }
    for (const MimeNode* m : exec::entries<MimeNode>(lists.mime_types)) {
        w.out.text("mimetype ");
        w.out.quoted(m->extension.c_str());
        w.out.text(" ");
        w.out.quoted(m->type.c_str());
        w.out.end_line();
    }
    write_users(w, lists.global_users);
    write_setting(w, *setting_info(GID_MIME_DEFAULT));
    for (const ServerNode* s : exec::entries<ServerNode>(lists.servers)) {
        write_server(w, s);
    }
}

// The length of the longest line that `write` writes, measured without a
// file.
template <class Write>
std::size_t written_length(Write write) {
    Writer w{nullptr};
    write(w);
    return w.out.longest_line();
}

// What makes the first path line longer than the reader takes, or "".
std::string overlong_path() {
    for (const ServerNode* s : exec::entries<ServerNode>(model().servers)) {
        for (const VHostNode* h : exec::entries<VHostNode>(s->vhosts())) {
            for (const PathNode* p : exec::entries<PathNode>(h->paths())) {
                std::size_t bytes = written_length([p](Writer& w) { write_path(w, p); });
                if (bytes > LONGEST_LINE) {
                    return path_too_long(p, h, s, bytes);
                }
            }
        }
    }
    return "";
}

// What makes the file have a line of `longest` bytes, longer than the
// reader takes: the logdir line, else the first path line so long, else a
// value.
std::string overlong_line(std::size_t longest) {
    const SettingInfo& logdir = *setting_info(GID_LOGDIR);
    std::size_t bytes = written_length([&logdir](Writer& w) { write_setting(w, logdir); });
    if (bytes > LONGEST_LINE) {
        return logdir_too_long(bytes);
    }
    std::string path = overlong_path();
    return path.empty() ? value_too_long(longest) : path;
}

// Fills in the caller's report, if there is one, and gives the 0 that save_prefs returns. A
// successful save leaves the report untouched.
int failed(const SaveReport& failure, SaveReport* report) {
    if (report != nullptr) {
        *report = failure;
    }
    return 0;
}

}  // namespace

int save_prefs(const char* file_name, SaveReport* report, const dos::FileStamp* checked) {
    SaveReport failure;
    dos::File* file = dos::Open(file_name, dos::MODE_NEWFILE);
    if (file == nullptr) {
        failure.error = dos::IoErr();
        return failed(failure, report);
    }
    if (checked != nullptr &&
        !dos::replaces(file, checked->exists, checked->device, checked->inode)) {
        dos::Discard(file);
        failure.error = dos::ERROR_NOT_AS_CHECKED;
        return failed(failure, report);
    }
    std::size_t longest = 0;
    {
        Writer writer{file};
        write_settings(writer);
        write_lists(writer);
        longest = writer.out.longest_line();
    }
    if (longest > LONGEST_LINE) {
        dos::Discard(file);
        failure.overlong = overlong_line(longest);
        return failed(failure, report);
    }
    if (dos::Close(file) == 0) {
        failure.error = dos::IoErr();
        return failed(failure, report);
    }
    return 1;
}

// An overlong line is reported with `error` left at 0, so its text has to be preferred over the
// error's.
std::string save_failure_reason(const SaveReport& report) {
    return report.overlong.empty() ? dos::error_text(report.error) : report.overlong;
}
