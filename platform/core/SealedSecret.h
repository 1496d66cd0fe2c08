#pragma once
// Secrets kept at rest (a remembered password): sealed with AES-256-GCM under the
// installation's key, which is a file named by a setting, outside the code and the database.
// The sealed text is "s1:" and the base64 of nonce, cipher text and tag; the context (where the
// text is kept) is authenticated with it, so a sealed text copied to another record does not
// open there. Neither the secret nor the key is ever logged or shown.
#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The key: SHA-256 of the content of the file the environment setting names; empty when the
// setting is unset or the file cannot be read or is empty.
QByteArray secretKeyFromSetting(const char *setting);

// Seals `secret`; raises when the key is empty.
QString sealSecret(const QString &secret, const QByteArray &key, const QByteArray &context);
// Opens a sealed text; nothing when it was not sealed with that key and context, or was changed.
std::optional<QString> openSecret(const QString &sealed, const QByteArray &key, const QByteArray &context);

} // namespace platform
