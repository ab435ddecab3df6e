#pragma once
// Salted password hashes for the user table: libsodium's Argon2id string,
// which carries algorithm, parameters, salt and hash in one text.
#include <QString>

namespace qarnet {

// A new salted hash of the password (a fresh random salt every call).
// Returns the empty text only when the hash could not be computed.
QString hashPassword(const QString& password);

// True when the password matches a value made by hashPassword.
bool verifyPassword(const QString& password, const QString& storedHash);

}  // namespace qarnet
