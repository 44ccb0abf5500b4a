#include "prefsfile/save_prefs.h"

#include <cerrno>
#include <cstddef>
#include <string>

#include "model/basic_settings.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "prefsfile/escape_buffer.h"
#include "prefsfile/line_check.h"

namespace {

// The first and the second quoted value of a line each have a buffer, so
// that the first stays intact while the second is escaped.
EscapeBuffer first_value;
EscapeBuffer second_value;

struct Writer {
    dos::File* file;
    bool complete = true;

    const char* escaped(EscapeBuffer* buffer, const char* text) {
        const char* result = escape_into(buffer, text);
        if (result == nullptr) {
            complete = false;
            return "";
        }
        return result;
    }
    const char* first(const char* text) { return escaped(&first_value, text); }
    const char* second(const char* text) { return escaped(&second_value, text); }
};

// The line of one setting, as its kind writes it.
void write_setting(Writer& w, const SettingInfo& info) {
    const BasicSettings& settings = basic_settings();
    switch (info.kind) {
        case SETTING_TEXT:
            dos::FPrintf(w.file, "%s '%s'\n", info.keyword, w.first(settings.text(info.id)));
            break;
        case SETTING_NUMBER:
            dos::FPrintf(w.file, "%s %ld\n", info.keyword,
                         static_cast<long>(settings.number(info.id)));
            break;
        case SETTING_CHECKBOX:
            dos::FPrintf(w.file, "%s %ld\n", info.keyword, settings.selected(info.id) ? 1L : 0L);
            break;
    }
}

// The header and every setting but mimedefault, which stands behind the
// global users.
void write_settings(Writer& w) {
    dos::FPrintf(w.file, "# Created with QuillMarshPrefs\n#\n");
    for (const SettingInfo& info : setting_table) {
        if (info.id != GID_MIME_DEFAULT) {
            write_setting(w, info);
        }
    }
}

void write_users(Writer& w, const exec::List* users) {
    for (const UserNode* u : exec::entries<UserNode>(users)) {
        dos::FPrintf(w.file, "user '%s'\nuserpassword '%s'\nuserlevel %ld\nuserflags %ld\n",
                     w.first(u->name.c_str()), w.second(u->password.c_str()),
                     static_cast<long>(u->level), static_cast<long>(u->flags));
    }
}

void write_path(Writer& w, const PathNode* path) {
    dos::FPrintf(w.file, "path '%s' '%s' %ld %ld %ld %ld\n", w.first(path->virtual_path.c_str()),
                 w.second(path->actual_path.c_str()), static_cast<long>(path->level[LEVEL_READ]),
                 static_cast<long>(path->level[LEVEL_DIRLIST]),
                 static_cast<long>(path->level[LEVEL_SUBDIRS]),
                 static_cast<long>(path->level[LEVEL_LINKS]));
}

void write_vhost(Writer& w, const VHostNode* host) {
    dos::FPrintf(w.file, "vhost '%s' %ld\n", w.first(host->pattern.c_str()),
                 static_cast<long>(host->priority()));
    for (const PathNode* p : exec::entries<PathNode>(host->paths)) {
        write_path(w, p);
    }
}

void write_server(Writer& w, const ServerNode* server) {
    dos::FPrintf(w.file, "# ------------------ %s\n", server->name.c_str());
    dos::FPrintf(w.file, "server '%s' %ld\n", w.first(server->name.c_str()),
                 static_cast<long>(server->port));
    for (const VHostNode* h : exec::entries<VHostNode>(server->vhosts)) {
        write_vhost(w, h);
    }
    write_users(w, server->users);
}

void write_lists(Writer& w) {
    const ModelLists& lists = model();
    for (const IndexNode* i : exec::entries<IndexNode>(lists.index_files)) {
        dos::FPrintf(w.file, "indexfile '%s'\n", w.first(i->name.c_str()));
    }
    for (const MimeNode* m : exec::entries<MimeNode>(lists.mime_types)) {
        dos::FPrintf(w.file, "mimetype '%s' '%s'\n", w.first(m->extension.c_str()),
                     w.second(m->type.c_str()));
    }
    write_users(w, lists.global_users);
    write_setting(w, *setting_info(GID_MIME_DEFAULT));
    for (const ServerNode* s : exec::entries<ServerNode>(lists.servers)) {
        write_server(w, s);
    }
}

// The length of the longest line that `write` writes, measured with a file
// that keeps no text; 0 when no such file can be had.
template <class Write>
std::size_t written_length(Write write) {
    dos::File* counter = dos::OpenLineCounter();
    if (counter == nullptr) {
        return 0;
    }
    Writer w{counter};
    write(w);
    std::size_t bytes = dos::LongestLine(counter);
    dos::Discard(counter);
    return bytes;
}

// What makes the first path line longer than the reader takes, or "".
std::string overlong_path() {
    for (const ServerNode* s : exec::entries<ServerNode>(model().servers)) {
        for (const VHostNode* h : exec::entries<VHostNode>(s->vhosts)) {
            for (const PathNode* p : exec::entries<PathNode>(h->paths)) {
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
    Writer writer{file};
    write_settings(writer);
    write_lists(writer);
    if (!writer.complete) {
        dos::Discard(file);
        failure.error = ENOMEM;
        return failed(failure, report);
    }
    std::size_t longest = dos::LongestLine(file);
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

std::string save_failure_reason(const SaveReport& report) {
    return report.overlong.empty() ? dos::error_text(report.error) : report.overlong;
}

const char* quote_escape(const char* text) { return escape_into(&first_value, text); }

void save_prefs_free_buffers() {
    escape_buffer_free(&first_value);
    escape_buffer_free(&second_value);
}
