/*
 * Keeps the registration form document, fetches it from the shop and answers questions about it:
 * its elements (optionally prefilled from the customer meta stored under "usermeta"), its SMS
 * check settings and the titles of its elements. Each answer reads the stored preference anew.
 */
#include "SettingProfRegister.h"

#include "FormDocument.h"
#include "Json.h"
#include "LinkMakerProfRegister.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "ShopRequest.h"
#include "StoredDocument.h"

#include <QJsonObject>

namespace {

const QString kRegisterListKey = QStringLiteral("register_form");

// The stored document: a reply replaces it only when it is a document of its kind.
StoredDocument document()
{
    return StoredDocument(SettingProfRegister::PreferenceKey, QStringLiteral("registration form"),
                          SettingProfRegister::isRegisterFormDocument);
}

QJsonValue smsSettings()
{
    // The SMS settings live in the same stored document as the form, under "dravik_sms", so they
    // change whenever the form document is replaced.
    return json::member(
        ParseData().toDic(PrefSetting().ReadKey(SettingProfRegister::PreferenceKey)),
        QStringLiteral("dravik_sms"));
}

} // namespace

bool SettingProfRegister::isRegisterFormDocument(const QJsonValue &document)
{
    return formdocument::hasElementList(document, kRegisterListKey);
}

void SettingProfRegister::updateFrom()
{
    document().fetch(LinkMakerProfRegister().getRegisterFrom(),
                     ReplyKind::object({kRegisterListKey}));
}

QJsonArray SettingProfRegister::getFrom(bool edit) const
{
    QJsonArray elements = formdocument::elements(PreferenceKey, kRegisterListKey, StateName);
    if (!edit)
        return elements;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!elements.at(i).isObject())
            continue;
        const std::optional<QString> value =
            getUserMeta(json::text(elements.at(i), QStringLiteral("name")));
        // An empty meta value keeps the document's own default; a missing key, or no stored meta
        // at all, removes the default so that the field starts blank.
        if (value && value->isEmpty())
            continue;
        QJsonObject element = elements.at(i).toObject();
        if (value)
            element.insert(QStringLiteral("default"), *value);
        else
            element.remove(QStringLiteral("default"));
        elements.replace(i, element);
    }
    return elements;
}

bool SettingProfRegister::smsEnabled() const
{
    // Only an "enable" that reads as 1 turns the SMS check on.
    return json::integer(smsSettings(), QStringLiteral("enable")) == 1;
}

std::optional<QString> SettingProfRegister::smsFieldName() const
{
    const QJsonValue field = json::member(smsSettings(), QStringLiteral("field"));
    // A numeric field name is accepted and turned into its text; any other kind of value means
    // there is none.
    if (!field.isString() && !field.isDouble())
        return std::nullopt;
    return json::toText(field);
}

std::optional<QString> SettingProfRegister::getUserMeta(const QString &key) const
{
    const std::optional<QJsonObject> meta = PrefSetting().ReadDicKey(QStringLiteral("usermeta"));
    if (!meta || !meta->contains(key))
        return std::nullopt;
    return json::toText(meta->value(key));
}

QString SettingProfRegister::getLablelFor(const QString &name) const
{
    // The unfilled elements are searched, so titles never depend on the customer meta; the first
    // element with a matching name wins.
    for (const QJsonValue &element : getFrom(false)) {
        if (json::text(element, QStringLiteral("name")) == name)
            return json::text(element, QStringLiteral("title"));
    }
    return {};
}
