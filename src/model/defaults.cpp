// The entries that a start without a preferences file begins with.
#include "model/model.h"

namespace {

const struct {
    const char* extension;
    const char* type;
} default_mime_types[] = {
    {"html", "text/html; charset=ISO-8859-1"},
    {"htm", "text/html; charset=ISO-8859-1"},
    {"txt", "text/plain; charset=ISO-8859-1"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
};

const char* const default_index_files[] = {"index.html", "index.htm", "default.html",
                                           "default.htm"};

}  // namespace

void add_defaults() {
    for (const auto& mime : default_mime_types) {
        mime_add(mime.extension, mime.type);
    }
    for (const char* name : default_index_files) {
        index_add(name);
    }
}
