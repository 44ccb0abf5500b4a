#include "prefsfile/save_prefs.h"

#include <cerrno>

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

const char* setting_text(GadgetId id) { return basic_settings().text(id); }
long setting_number(GadgetId id) { return basic_settings().number(id); }
long setting_flag(GadgetId id) { return basic_settings().selected(id) ? 1 : 0; }

void write_settings(Writer& w) {
    dos::FPrintf(w.file, "# Created with QuillMarshPrefs\n#\n");
    dos::FPrintf(w.file, "logdir '%s'\n", w.first(setting_text(GID_LOGDIR)));
    dos::FPrintf(w.file, "logsize %ld\n", setting_number(GID_LOGSIZE));
    dos::FPrintf(w.file, "dyndns_active %ld\n", setting_flag(GID_DYN_ACTIVE));
    dos::FPrintf(w.file, "dyndns_webip %ld\n", setting_flag(GID_DYN_WEBIP));
    dos::FPrintf(w.file, "dyndns_frequency %ld\n", setting_number(GID_DYN_FREQUENCY));
    dos::FPrintf(w.file, "dyndns_host '%s'\n", w.first(setting_text(GID_DYN_HOST)));
    dos::FPrintf(w.file, "dyndns_user '%s'\n", w.first(setting_text(GID_DYN_USER)));
    dos::FPrintf(w.file, "dyndns_pass '%s'\n", w.first(setting_text(GID_DYN_PASS)));
}

void write_users(Writer& w, const exec::List* users) {
    for (const UserNode* u = exec::first<UserNode>(users); u != nullptr; u = exec::next(u)) {
        dos::FPrintf(w.file, "user '%s'\nuserpassword '%s'\nuserlevel %ld\nuserflags %ld\n",
                     w.first(u->name.c_str()), w.second(u->password.c_str()),
                     static_cast<long>(u->level), static_cast<long>(u->flags));
    }
}

void write_vhost(Writer& w, const VHostNode* host) {
    dos::FPrintf(w.file, "vhost '%s' %ld\n", w.first(host->pattern.c_str()),
                 static_cast<long>(host->priority()));
    for (const PathNode* p = exec::first<PathNode>(host->paths); p != nullptr; p = exec::next(p)) {
        dos::FPrintf(w.file, "path '%s' '%s' %ld %ld %ld %ld\n", w.first(p->virtual_path.c_str()),
                     w.second(p->actual_path.c_str()), static_cast<long>(p->level[LEVEL_READ]),
                     static_cast<long>(p->level[LEVEL_DIRLIST]),
                     static_cast<long>(p->level[LEVEL_SUBDIRS]),
                     static_cast<long>(p->level[LEVEL_LINKS]));
    }
}

void write_server(Writer& w, const ServerNode* server) {
    dos::FPrintf(w.file, "# ------------------ %s\n", server->name.c_str());
    dos::FPrintf(w.file, "server '%s' %ld\n", w.first(server->name.c_str()),
                 static_cast<long>(server->port));
    for (const VHostNode* h = exec::first<VHostNode>(server->vhosts); h != nullptr;
         h = exec::next(h)) {
        write_vhost(w, h);
    }
    write_users(w, server->users);
}

void write_lists(Writer& w) {
    const ModelLists& lists = model();
    for (const IndexNode* i = exec::first<IndexNode>(lists.index_files); i != nullptr;
         i = exec::next(i)) {
        dos::FPrintf(w.file, "indexfile '%s'\n", w.first(i->name.c_str()));
    }
    for (const MimeNode* m = exec::first<MimeNode>(lists.mime_types); m != nullptr;
         m = exec::next(m)) {
        dos::FPrintf(w.file, "mimetype '%s' '%s'\n", w.first(m->extension.c_str()),
                     w.second(m->type.c_str()));
    }
    write_users(w, lists.global_users);
    dos::FPrintf(w.file, "mimedefault '%s'\n", w.first(setting_text(GID_MIME_DEFAULT)));
    for (const ServerNode* s = exec::first<ServerNode>(lists.servers); s != nullptr;
         s = exec::next(s)) {
        write_server(w, s);
    }
}

int failed(const SaveReport& failure, SaveReport* report) {
    if (report != nullptr) {
        *report = failure;
    }
    return 0;
}

}  // namespace

int save_prefs(const char* file_name, SaveReport* report) {
    SaveReport failure;
    dos::File* file = dos::Open(file_name, dos::MODE_NEWFILE);
    if (file == nullptr) {
        failure.error = dos::IoErr();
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
