/*
 * Converts between byte strings and Qt's, one Latin-1 byte per character.
 */
#include "platform/intuition/qt/objects.h"

namespace intuition {

QString from_bytes(const char* text) { return QString::fromLatin1(text); }

QByteArray to_bytes(const QString& text) { return text.toLatin1(); }

QString shortcut_text(const char* text) {
    QString marked = from_bytes(text);
    // Doubled first, so the marker stays single: "_A & B" becomes "&A && B".
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    marked.replace(QLatin1Char('_'), QLatin1Char('&'));
    return marked;
}

}  // namespace intuition
