/*
 * Hashes and verifies passwords in libsodium's crypto_pwhash string form, initialising the library
 * once through sodiumReady. An empty stored value stands for no password and is never hashed.
 * g_hashingFails makes hash() return empty text, as it does on a real failure.
 */
#include "platform/Password.h"

#include <sodium.h>

#include <mutex>

namespace {

bool sodiumReady()
{
    static std::once_flag once;
    static bool ok = false;
    // The initialisation runs once across all threads; if it failed, hashing and verifying fail
    // from then on without another try.
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    return ok;
}

bool g_hashingFails = false;

} // namespace

namespace Password {

QString hash(const QString &password)
{
    if (g_hashingFails || !sodiumReady())
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The hash string is ASCII, so Latin-1 carries it unchanged.
    return QString::fromLatin1(out);
}

std::optional<QString> storedForm(const QString &password)
{
    if (password.isEmpty())
        return QString(QLatin1String(""));
    QString h = hash(password);
    if (h.isEmpty())
        return std::nullopt;
    return h;
}

bool verify(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!sodiumReady())
        return false;
    const QByteArray h = stored.toLatin1();
    // A value of STRBYTES characters or more cannot be a hash() output, which fits that buffer
    // together with its terminator.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

QString hashFailure()
{
    return QStringLiteral("Ο κωδικός δεν αποθηκεύτηκε: η κρυπτογράφησή του απέτυχε");
}

void setHashingFails(bool fails)
{
    g_hashingFails = fails;
}

} // namespace Password
