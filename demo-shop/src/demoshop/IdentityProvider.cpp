/*
 * Acts as a small sign-in service for one registered client. authorize() checks a browser's
 * request and, for a known account, redirects back to the app's loopback address with a one-time
 * code; token() trades that code and its verifier for a random access token and a signed ID token;
 * verify() checks such an ID token, and picture() draws an account's avatar. Codes wait in m_codes
 * under m_mutex between authorize() and token(); each is removed on its first use, and expired
 * ones are swept whenever a new code is stored. ID tokens are signed with HMAC-SHA256 under a key
 * drawn at random per instance, so only tokens from the same instance verify.
 */
#include "IdentityProvider.h"

#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace demoshop {

namespace {

// The URL-safe alphabet without "=" padding, as JWT parts and S256 code challenges use.
constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Fills count / 4 whole 32-bit words from the system generator; for the 32 bytes used here that is
// all eight words.
QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          count / int(sizeof(quint32)));
    return bytes;
}

std::string randomToken()
{
    // 32 random bytes give 43 characters of unpadded base64url.
    return randomBytes(32).toBase64(Base64Url).toStdString();
}

long long now()
{
    // Seconds since the epoch, the unit of every expiry, "iat" and "exp" here.
    return QDateTime::currentSecsSinceEpoch();
}

std::string member(const QJsonObject &object, const char *key)
{
    // A missing or non-string member gives an empty string, which callers treat as absent.
    return object.value(QLatin1String(key)).toString().toStdString();
}

// An address the app listens on itself (RFC 8252): plain HTTP to the loopback interface, any
// port, no fragment.
bool isLoopbackRedirect(const std::string &address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.hasFragment() ||
        !url.userInfo().isEmpty())
        return false;
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

Reply page(int status, const std::string &message)
{
    // The message goes into the HTML as it is; callers pass fixed text.
    const std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body><p>" + message +
        "</p></body></html>";
    Reply reply = Reply::content(html, "text/html; charset=utf-8");
    reply.status = status;
    return reply;
}

// Sends the browser back to the app with the query items.
Reply redirect(const std::string &redirectUri, const QList<std::pair<QString, QString>> &items)
{
    std::string location = redirectUri;
    char separator = location.find('?') == std::string::npos ? '?' : '&';
    for (const auto &[key, value] : items) {
        location += separator;
        location += key.toStdString() + '=' + QUrl::toPercentEncoding(value).toStdString();
        separator = '&';
    }
    Reply reply = Reply::content("", "text/html; charset=utf-8");
    reply.status = 302;
    reply.headers.emplace_back("Location", location);
    // no-store keeps the code or error in the address from being cached.
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

Reply tokenError(const std::string &error, const std::string &description)
{
    // Every token error is a 400 JSON reply with "error" and "error_description", invalid_client
    // included.
    Reply reply = Reply::json(QJsonDocument(
        QJsonObject{{QStringLiteral("error"), QString::fromStdString(error)},
                    {QStringLiteral("error_description"), QString::fromStdString(description)}}));
    reply.status = 400;
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

// Used only for text between tags here; single quotes are left as they are.
std::string escapeXml(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

IdentityProvider::IdentityProvider(std::string clientId, std::vector<Account> accounts)
    : m_clientId(std::move(clientId))
    , m_accounts(std::move(accounts))
    , m_signingKey(randomBytes(32))
{
}

std::shared_ptr<IdentityProvider>
IdentityProvider::fromDataFile(const std::optional<std::string> &text)
{
    // Missing or unparsable text gives an empty object: no accounts and an empty client id, so
    // authorize() and token() refuse every client.
    const QJsonObject document =
        text ? QJsonDocument::fromJson(QByteArray::fromStdString(*text)).object() : QJsonObject();
    std::vector<Account> accounts;
    for (const QJsonValue &entry : document.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = entry.toObject();
        Account a{member(account, "sub"), member(account, "email"), member(account, "given_name"),
                  member(account, "family_name")};
        // Accounts without a subject or an email are skipped.
        if (!a.subject.empty() && !a.email.empty())
            accounts.push_back(std::move(a));
    }
    return std::make_shared<IdentityProvider>(member(document, "client_id"), std::move(accounts));
}

const IdentityProvider::Account *IdentityProvider::accountFor(const std::string &loginHint) const
{
    if (m_accounts.empty())
        return nullptr;
    // Without a hint the first account signs in; a hint must match an email ignoring case, the
    // first match winning, and no match gives nullptr, which authorize() answers with
    // access_denied.
    if (loginHint.empty())
        return &m_accounts.front();
    const QString hint = QString::fromStdString(loginHint);
    for (const Account &account : m_accounts) {
        if (QString::fromStdString(account.email).compare(hint, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

Reply IdentityProvider::authorize(const ShopRequest &request, const std::string &issuer)
{
    // The client and return address are checked first, and failures there get a page rather than a
    // redirect; after them, every failure goes back to the app's address with an error and the
    // state, when one was sent.
    Q_UNUSED(issuer)
    const FormData &q = request.query;
    const std::string redirectUri = q.value("redirect_uri");
    // Nothing is sent to an address that is not the registered client's own.
    if (m_clientId.empty() || q.value("client_id") != m_clientId)
        return page(400, "The application is not known to this sign-in service.");
    if (!isLoopbackRedirect(redirectUri))
        return page(400, "The return address is not the application's own.");

    const QString state = QString::fromStdString(q.value("state"));
    auto fail = [&](const char *error) {
        QList<std::pair<QString, QString>> items{{QStringLiteral("error"), QLatin1String(error)}};
        if (!state.isEmpty())
            items.append({QStringLiteral("state"), state});
        return redirect(redirectUri, items);
    };
    if (q.value("response_type") != "code")
        return fail("unsupported_response_type");
    const std::string challenge = q.value("code_challenge");
    // An S256 challenge, the base64url of a SHA-256 digest, is 43 characters, so shorter ones and
    // any other method, such as plain, are refused.
    if (challenge.size() < 43 || q.value("code_challenge_method") != "S256")
        return fail("invalid_request");
    // The blanks around the scope make "openid" match only as a whole word: "openid profile"
    // passes, "openidx" does not.
    const std::string scope = " " + q.value("scope") + " ";
    if (scope.find(" openid ") == std::string::npos)
        return fail("invalid_scope");
    const Account *account = accountFor(q.value("login_hint"));
    if (!account)
        return fail("access_denied");

    const std::string code = randomToken();
    {
        std::lock_guard guard(m_mutex);
        const long long time = now();
        // Expired codes are dropped while the lock is held. A code whose expiry equals now stays,
        // matching token()'s own "<" test.
        std::erase_if(m_codes,
                      [time](const auto &entry) { return entry.second.expiresAt < time; });
        // The account, return address, challenge and nonce are copied into the code's entry, so
        // token() needs nothing else from the request that made it.
        m_codes[code] = PendingCode{*account, redirectUri, challenge, q.value("nonce"),
                                    time + CodeLifetimeSeconds};
    }
    QList<std::pair<QString, QString>> items{
        {QStringLiteral("code"), QString::fromStdString(code)}};
    if (!state.isEmpty())
        items.append({QStringLiteral("state"), state});
    return redirect(redirectUri, items);
}

Reply IdentityProvider::token(const ShopRequest &request, const std::string &issuer)
{
    if (request.method != "POST")
        return tokenError("invalid_request", "POST only");
    const FormData &form = request.form;
    if (form.value("grant_type") != "authorization_code")
        return tokenError("unsupported_grant_type", "only authorization_code");
    if (m_clientId.empty() || form.value("client_id") != m_clientId)
        return tokenError("invalid_client", "unknown client");

    std::optional<PendingCode> pending;
    {
        std::lock_guard guard(m_mutex);
        // A code is good for one try, whatever its outcome.
        if (auto it = m_codes.find(form.value("code")); it != m_codes.end()) {
            pending = it->second;
            m_codes.erase(it);
        }
    }
    // The code was already erased above, so a wrong redirect address or verifier below still uses
    // it up.
    if (!pending || pending->expiresAt < now())
        return tokenError("invalid_grant", "unknown or expired code");
    // The return address must equal the one given to authorize() exactly.
    if (form.value("redirect_uri") != pending->redirectUri)
        return tokenError("invalid_grant", "the return address differs");
    const QByteArray verifier = QByteArray::fromStdString(form.value("code_verifier"));
    // The verifier is hashed the S256 way, base64url of its SHA-256 digest, and compared with the
    // stored challenge by PasswordHash::sameSecret; a verifier under 43 bytes is refused even when
    // its hash matches.
    const std::string challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                      .toBase64(Base64Url)
                                      .toStdString();
    if (verifier.size() < 43 || !PasswordHash::sameSecret(challenge, pending->codeChallenge))
        return tokenError("invalid_grant", "the code verifier does not match");

    // The scope sent back is fixed whatever the client asked for; the ID token's issued time is
    // taken now, not from the code.
    Reply reply = Reply::json(QJsonDocument(QJsonObject{
        {QStringLiteral("access_token"), QString::fromStdString(randomToken())},
        {QStringLiteral("token_type"), QStringLiteral("Bearer")},
        {QStringLiteral("expires_in"), TokenLifetimeSeconds},
        {QStringLiteral("scope"), QStringLiteral("openid email profile")},
        {QStringLiteral("id_token"),
         QString::fromStdString(issueIdToken(pending->account, pending->nonce, issuer, now()))}}));
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

Reply IdentityProvider::picture(const ShopRequest &request) const
{
    // Takes the path to begin with "/oauth/picture/"; what follows is the subject.
    const std::string subject = request.path.substr(std::string("/oauth/picture/").size());
    const auto account = std::find_if(m_accounts.begin(), m_accounts.end(),
                                      [&](const Account &a) { return a.subject == subject; });
    if (account == m_accounts.end())
        return Reply::error(404, "no such picture");
    // toInt() gives 0 for a non-number, and the clamp keeps 0 to 1024; anything under 16 becomes
    // 96, so sz=8 or sz=abc give 96 and sz=5000 gives 1024.
    const int size =
        std::clamp(QByteArray::fromStdString(request.query.value("sz")).toInt(), 0, 1024);
    const std::string side = std::to_string(size >= 16 ? size : 96);
    const QString name =
        QString::fromStdString(account->givenName.empty() ? account->email : account->givenName);
    // The letter comes from the given name, or the email when there is none, upper-cased.
    const std::string initial = name.left(1).toUpper().toStdString();
    static const char *const colours[] = {"#1E88E5", "#43A047", "#F4511E", "#8E24AA", "#00897B"};
    // The colour follows from the subject's hash, one of five.
    const char *colour = colours[qHash(QString::fromStdString(subject)) % std::size(colours)];
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side +
                      "\" height=\"" + side +
                      "\" viewBox=\"0 0 100 100\">"
                      "<rect width=\"100\" height=\"100\" fill=\"" +
                      colour +
                      "\"/>"
                      "<text x=\"50\" y=\"67\" font-size=\"48\" text-anchor=\"middle\" "
                      "font-family=\"sans-serif\" fill=\"#FFFFFF\">" +
                      escapeXml(initial) + "</text></svg>";
    return Reply::content(std::move(svg), "image/svg+xml");
}

QByteArray IdentityProvider::sign(const QByteArray &signingInput) const
{
    // HMAC-SHA256 under the instance's key; issueIdToken() and verify() both sign through here, so
    // they agree on the signature.
    return QMessageAuthenticationCode::hash(signingInput, m_signingKey,
                                            QCryptographicHash::Sha256);
}

std::string IdentityProvider::issueIdToken(const Account &account, const std::string &nonce,
                                           const std::string &issuer, long long issuedAt) const
{
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("HS256")},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    QJsonObject claims{
        {QStringLiteral("iss"), QString::fromStdString(issuer)},
        {QStringLiteral("aud"), QString::fromStdString(m_clientId)},
        {QStringLiteral("sub"), QString::fromStdString(account.subject)},
        {QStringLiteral("email"), QString::fromStdString(account.email)},
        {QStringLiteral("email_verified"), true},
        {QStringLiteral("given_name"), QString::fromStdString(account.givenName)},
        {QStringLiteral("family_name"), QString::fromStdString(account.familyName)},
        {QStringLiteral("name"),
         QString::fromStdString(account.givenName + ' ' + account.familyName)},
        {QStringLiteral("picture"), QString::fromStdString(pictureAddress(issuer, account))},
        {QStringLiteral("iat"), issuedAt},
        {QStringLiteral("exp"), issuedAt + TokenLifetimeSeconds},
    };
    if (!nonce.empty())
        claims.insert(QStringLiteral("nonce"), QString::fromStdString(nonce));
    // The signing input is base64url(header) "." base64url(claims), and the token is that input
    // followed by "." and the base64url signature.
    const QByteArray input =
        QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(Base64Url) + '.' +
        QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(Base64Url);
    return (input + '.' + sign(input).toBase64(Base64Url)).toStdString();
}

IdentityProvider::Verified
IdentityProvider::verify(std::string_view idToken, const std::string &issuer, long long time) const
{
    Verified result;
    const QByteArrayList parts = QByteArray(idToken.data(), qsizetype(idToken.size())).split('.');
    // A token not in three parts, or whose parts are not JSON objects, is returned as the
    // default-constructed result.
    if (parts.size() != 3)
        return result;
    const QJsonDocument header =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[0], Base64Url));
    const QJsonDocument payload =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], Base64Url));
    if (!header.isObject() || !payload.isObject())
        return result;
    // Only the algorithm the provider signs with; "none" and the rest are refused.
    if (header.object().value(QStringLiteral("alg")).toString() != QLatin1String("HS256")) {
        result.error = TokenError::BadSignature;
        return result;
    }
    // The signature is recomputed over the first two parts exactly as received and compared as
    // text with the third.
    const QByteArray expected = sign(parts[0] + '.' + parts[1]).toBase64(Base64Url);
    if (!PasswordHash::sameSecret(expected.toStdString(), parts[2].toStdString())) {
        result.error = TokenError::BadSignature;
        return result;
    }
    // The claims are filled in before any check, so a caller sees them even when an error is set.
    const QJsonObject c = payload.object();
    Claims &claims = result.claims;
    claims.issuer = member(c, "iss");
    claims.audience = member(c, "aud");
    claims.subject = member(c, "sub");
    claims.email = member(c, "email");
    claims.emailVerified = c.value(QStringLiteral("email_verified")).toBool();
    claims.givenName = member(c, "given_name");
    claims.familyName = member(c, "family_name");
    claims.picture = member(c, "picture");
    claims.nonce = member(c, "nonce");
    claims.issuedAt = c.value(QStringLiteral("iat")).toInteger();
    claims.expiresAt = c.value(QStringLiteral("exp")).toInteger();
    // Checks run in this order and the first failure wins. An "exp" equal to time already counts
    // as expired: with exp 1000 and time 1000 the token is Expired, and a missing "exp" reads as 0
    // and is also Expired.
    if (claims.issuer != issuer)
        result.error = TokenError::WrongIssuer;
    else if (m_clientId.empty() || claims.audience != m_clientId)
        result.error = TokenError::WrongAudience;
    else if (claims.expiresAt <= time)
        result.error = TokenError::Expired;
    else if (claims.subject.empty())
        result.error = TokenError::Malformed;
    else
        result.error = TokenError::None;
    return result;
}

std::string IdentityProvider::pictureAddress(const std::string &issuer, const Account &account)
{
    // The subject is percent-encoded for the path, and the size defaults to 96, the same size
    // picture() uses when no valid sz is given.
    return issuer + "/oauth/picture/" +
           QUrl::toPercentEncoding(QString::fromStdString(account.subject)).toStdString() +
           "?sz=96";
}

} // namespace demoshop
