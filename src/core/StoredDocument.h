#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

class ReplyKind;

// A document the app keeps from the shop under one preference key: the settings document, the
// shop times, the form documents. A reply replaces the stored document only when it is a
// document of its kind; an error page, a cut-off reply or a reply of another shape leaves the
// stored one in force, and the log says why. A reply equal to the stored text is neither written
// again nor parsed.
class StoredDocument final
{
public:
    // Whether a parsed reply has this document's shape.
    using Shape = bool (*)(const QJsonValue &document);
    enum class Result { Stored, Unchanged, Rejected };

    // name: what the log calls the document ("settings", "shop times").
    StoredDocument(QString preferenceKey, QString name, Shape shape);

    // parsed, when given, receives the document of a reply that was stored. known, when defined,
    // is the reply already parsed (by the request's check of its kind): it is not parsed again.
    Result update(const std::optional<QString> &reply, QJsonValue *parsed = nullptr,
                  const QJsonValue &known = QJsonValue(QJsonValue::Undefined)) const;
    // Asks the shop for the document (a reply of the kind, else a failure) and stores the reply
    // by update(). Fire and forget: the reply needs nothing but the preference store, so nothing
    // has to be kept; a failure (the request shows its notice) leaves the stored document.
    void fetch(const QString &url, const ReplyKind &kind) const;

private:
    QString m_key;
    QString m_name;
    Shape m_shape;
};
