#include "platform/intuition/qt/objects.h"

namespace intuition {

QString from_bytes(const char* text) { return QString::fromLatin1(text); }

QByteArray to_bytes(const QString& text) { return text.toLatin1(); }

}  // namespace intuition
