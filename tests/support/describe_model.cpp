/*
 * Turns the settings and the model's lists into one string, so that two models can be compared as
 * text and a difference shows as a differing line. Settings come first, then the global lists,
 * then each server with what belongs to it. The settings are passed in, but the lists are taken
 * from model(), so the result describes the current model. Entries keep their list order, which
 * makes a wrong order visible too.
 */
#include "describe_model.h"

#include "model/model.h"

namespace {

// Nothing is escaped: it's comes out as 'it's'. The text must not be null.
std::string quoted(const char* text) { return std::string("'") + text + "'"; }

std::string describe_settings(const BasicSettings& settings) {
    std::string out;
    for (const SettingInfo& info : setting_table) {
        std::string value;
        std::string default_value;
        if (info.kind == SETTING_TEXT) {
            value = quoted(settings.text(info.id));
            default_value = quoted(info.default_text);
        } else if (info.kind == SETTING_NUMBER) {
            value = std::to_string(settings.number(info.id));
            default_value = std::to_string(info.default_number);
        } else {
            value = std::to_string(settings.selected(info.id));
            default_value = std::to_string(info.default_number);
        }
        // Both sides are compared as text, so one test serves all kinds. With a default of 30, a
        // frequency of 60 gives "setting dyndns_frequency 60", and 30 gives no line.
        if (value != default_value) {
            out += std::string("setting ") + info.keyword + " " + value + "\n";
        }
    }
    return out;
}

// The indent tells the owner: empty for global users, one space for those of a server.
std::string describe_users(const exec::List* users, const char* indent) {
    std::string out;
    for (const UserNode* u : exec::entries<UserNode>(users)) {
        out += std::string(indent) + "user " + quoted(u->name.c_str()) + " " +
               quoted(u->password.c_str()) + " " + std::to_string(u->level) + " " +
               std::to_string(u->flags) + "\n";
    }
    return out;
}

std::string describe_server(const ServerNode* s) {
    std::string out = "server " + quoted(s->name.c_str()) + " " + std::to_string(s->port) + "\n";
    for (const VHostNode* h : exec::entries<VHostNode>(s->vhosts())) {
        out += " vhost " + quoted(h->pattern.c_str()) + " " + std::to_string(h->priority()) + "\n";
        for (const PathNode* p : exec::entries<PathNode>(h->paths())) {
            out +=
                "  path " + quoted(p->virtual_path.c_str()) + " " + quoted(p->actual_path.c_str());
            // The levels are bytes; to_string takes them as integers, so 255 prints as digits and
            // not as a character.
            for (std::uint8_t level : p->level) {
                out += " " + std::to_string(level);
            }
            out += "\n";
        }
    }
    // Users follow all virtual hosts and their paths, and the one-space indent ties them to the
    // server, not to the last host.
    return out + describe_users(s->users(), " ");
}

}  // namespace

std::string describe_model(const BasicSettings& settings) {
    std::string out = describe_settings(settings);
    const ModelLists& lists = model();
    for (const IndexNode* i : exec::entries<IndexNode>(lists.index_files)) {
        out += "index " + quoted(i->name.c_str()) + "\n";
    }
    for (const MimeNode* m : exec::entries<MimeNode>(lists.mime_types)) {
        out += "mime " + quoted(m->extension.c_str()) + " " + quoted(m->type.c_str()) + "\n";
    }
    out += describe_users(lists.global_users, "");
    for (const ServerNode* s : exec::entries<ServerNode>(lists.servers)) {
        out += describe_server(s);
    }
    return out;
}
