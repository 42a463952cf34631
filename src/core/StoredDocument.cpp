/*
 * Guards a document kept under one preference key against bad replies. update() stores a reply
 * text only after four checks: it is UTF-8, it differs from the stored text, it parses as JSON
 * unless a parsed root is handed in, and it passes the shape check. fetch() sends a quiet
 * background request whose reply goes through update(). Each rejection is logged with its reason
 * and leaves the stored text untouched.
 */
#include "StoredDocument.h"

#include "PrefSetting.h"
#include "ShopRequest.h"

#include <platform/Log.h>

#include <QJsonDocument>

StoredDocument::StoredDocument(QString preferenceKey, QString name, Shape shape)
    : m_key(std::move(preferenceKey))
    , m_name(std::move(name))
    , m_shape(shape)
{
}

StoredDocument::Result StoredDocument::update(const std::optional<QString> &reply,
                                              QJsonValue *parsed, const QJsonValue &known) const
{
    const auto reject = [this](const QString &why) {
        platform::Log::write(
            QStringLiteral("The %1 reply was not stored (%2); the stored document stays")
                .arg(m_name, why));
        return Result::Rejected;
    };
    if (!reply)
        return reject(QStringLiteral("not UTF-8 text"));

    PrefSetting pref;
    const QJsonValue stored = pref.ReadKey(m_key);
    // Compared before any parsing, so an identical reply costs one string comparison; parsed is
    // not filled in this case.
    if (stored.isString() && stored.toString() == *reply)
        return Result::Unchanged;

    QJsonValue root = known;
    if (root.isUndefined()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(reply->toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) {
            return reject(QStringLiteral("not JSON: %1 at byte %2, %3 characters")
                              .arg(error.errorString())
                              .arg(error.offset)
                              .arg(reply->size()));
        }
        // A document that is neither an object nor an array leaves root undefined, and the shape
        // check decides.
        if (document.isObject())
            root = document.object();
        else if (document.isArray())
            root = document.array();
    }
    // The shape check runs on a handed-in root as well as on one parsed here.
    if (!m_shape(root))
        return reject(QStringLiteral("JSON of another shape"));

    // parsed is set only after the write, so a caller sees a root only for text that is actually
    // stored.
    pref.WriteKey(m_key, *reply);
    if (parsed)
        *parsed = root;
    return Result::Stored;
}

// The success handler captures a copy of this object, so the reply can be stored after the
// StoredDocument that started the fetch is gone.
void StoredDocument::fetch(const QString &url, const ReplyKind &kind) const
{
    // A document fetched in the background keeps its stored copy when the fetch fails. Only a
    // lost connection is told (the customer can mend that); a shop that answers its other
    // requests is not reported broken for a path the customer never asked for.
    ShopRequest::get(static_cast<QObject *>(nullptr), url)
        .expect(kind)
        .quiet()
        .send([document = *this](
                  const ShopReply &reply) { document.update(reply.text, nullptr, reply.json); },
              [](const ShopFailure &failure) {
                  // Any other failure stays silent and leaves the stored document as it was.
                  if (failure.reason == ShopFailure::Reason::NoConnection ||
                      failure.reason == ShopFailure::Reason::Untrusted)
                      ShopRequest::showFailure(failure);
              });
}
