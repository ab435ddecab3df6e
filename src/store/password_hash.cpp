/*
 * Makes and checks password hashes through libsodium, which both functions first make sure is
 * initialised. Passwords are hashed as their UTF-8 bytes, so making and checking must keep the
 * same encoding.
 */
#include "password_hash.h"

#include <sodium.h>

#include <QByteArray>

namespace qarnet {

namespace {
bool sodiumReady()
{
    // sodium_init() returns 1 when already initialised, hence the test for not negative. The
    // result is kept, so a failure lasts for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

QString hashPassword(const QString& password)
{
    if (!sodiumReady())
        return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    if (!sodiumReady() || storedHash.isEmpty())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // Salt and cost are read from the stored text, so hashes made with other limits still verify.
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

}  // namespace qarnet
