/*
 * Makes and checks stored password hashes. make draws a 16-byte salt from the system generator,
 * runs pbkdf2 with Iterations, and joins the scheme name, the count, the Base64 salt and the
 * Base64 hash with "$". verify splits that text back into its parts, reruns pbkdf2 with the stored
 * salt and count, and compares the result with sameSecret. The local Hmac class works out the
 * key's pads once, so each of the many iterations costs only two SHA-256 runs.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace demoshop {

namespace {

constexpr std::string_view Scheme = "pbkdf2_sha256";
constexpr int SaltBytes = 16;
constexpr int BlockBytes = 64; // SHA-256's block

QByteArray bytesOf(std::string_view text)
{
    // The size comes from the view, so zero bytes inside a password or salt are kept.
    return QByteArray(text.data(), qsizetype(text.size()));
}

// HMAC-SHA-256 with the key's pads worked out once.
class Hmac final
{
public:
    explicit Hmac(QByteArray key)
    {
        // A key longer than the 64-byte block is hashed to 32 bytes first. Every key is then
        // zero-padded to 64 bytes.
        if (key.size() > BlockBytes)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(BlockBytes, '\0');
        m_innerPad.resize(BlockBytes);
        m_outerPad.resize(BlockBytes);
        for (int i = 0; i < BlockBytes; ++i) {
            m_innerPad[i] = char(key[i] ^ 0x36);
            m_outerPad[i] = char(key[i] ^ 0x5c);
        }
    }

    // Gives SHA-256(outer pad + SHA-256(inner pad + message)). Both hash objects are reset on each
    // call, so one Hmac serves every iteration; the calls change its members, so one object
    // belongs to one caller at a time.
    QByteArray operator()(const QByteArray &message)
    {
        m_inner.reset();
        m_inner.addData(m_innerPad);
        m_inner.addData(message);
        m_outer.reset();
        m_outer.addData(m_outerPad);
        m_outer.addData(m_inner.resultView());
        return m_outer.result();
    }

private:
    QByteArray m_innerPad;
    QByteArray m_outerPad;
    QCryptographicHash m_inner{QCryptographicHash::Sha256};
    QCryptographicHash m_outer{QCryptographicHash::Sha256};
};

} // namespace

std::string PasswordHash::pbkdf2(std::string_view password, std::string_view salt, int iterations)
{
    Hmac hmac(bytesOf(password));
    // U1 is the HMAC of the salt followed by block index 1 as four big-endian bytes. Only block 1
    // is made, so the result is 32 bytes long.
    QByteArray u = hmac(bytesOf(salt) + QByteArray("\0\0\0\1", 4));
    QByteArray result = u;
    // Each later U is the HMAC of the one before, XORed into the result. With iterations 1 (or
    // less) the loop never runs and the result is U1.
    for (int i = 1; i < iterations; ++i) {
        u = hmac(u);
        for (qsizetype j = 0; j < result.size(); ++j)
            result[j] = char(result[j] ^ u[j]);
    }
    return result.toStdString();
}

bool PasswordHash::sameSecret(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // All byte pairs are visited and their XORs ORed together, so the running time does not depend
    // on where the first difference lies.
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::string PasswordHash::make(std::string_view password)
{
    QByteArray salt(SaltBytes, '\0');
    // fillRange writes 32-bit words, so 16 bytes take four words; SaltBytes must stay a multiple
    // of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SaltBytes / int(sizeof(quint32)));
    const QByteArray hash =
        QByteArray::fromStdString(pbkdf2(password, salt.toStdString(), Iterations));
    return std::string(Scheme) + '$' + std::to_string(Iterations) + '$' +
           salt.toBase64().toStdString() + '$' + hash.toBase64().toStdString();
}

bool PasswordHash::verify(std::string_view password, std::string_view stored)
{
    // A stored text such as "pbkdf2_sha256$25000$<salt>$<hash>" splits into four parts. The empty
    // text is one part, so it is refused here.
    const QByteArrayList parts = bytesOf(stored).split('$');
    if (parts.size() != 4 || parts[0] != bytesOf(Scheme))
        return false;
    bool numeric = false;
    // The stored count is used, not Iterations, so hashes made with another count still verify.
    const int iterations = parts[1].toInt(&numeric);
    if (!numeric || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray expected = QByteArray::fromBase64(parts[3]);
    // Text that decodes to no bytes is refused, so an empty salt or hash field never matches.
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    const QByteArray actual =
        QByteArray::fromStdString(pbkdf2(password, salt.toStdString(), iterations));
    return sameSecret(actual.toStdString(), expected.toStdString());
}

} // namespace demoshop
