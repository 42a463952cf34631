/*
 * Keeps the order form document under its preference key, fetches it from the shop, and reads back
 * its elements, optionally filled with the customer's meta values. Every read goes through
 * formdocument and the stored preference again.
 */
#include "SettingProfOrder.h"

#include "AppSetting.h"
#include "FormDocument.h"
#include "Json.h"
#include "LinkaMakerProfOrder.h"
#include "SettingProfRegister.h"
#include "ShopRequest.h"
#include "StoredDocument.h"

#include <QJsonObject>

namespace {
const QString kOrderListKey = QStringLiteral("order_form");

// The stored document: a reply replaces it only when it is a document of its kind.
StoredDocument document()
{
    return StoredDocument(SettingProfOrder::PreferenceKey, QStringLiteral("order form"),
                          SettingProfOrder::isOrderFormDocument);
}
} // namespace

bool SettingProfOrder::isOrderFormDocument(const QJsonValue &document)
{
    return formdocument::hasElementList(document, kOrderListKey);
}

void SettingProfOrder::updateFrom()
{
    // The reply must be an object whose "order_form" is present and not null; the stored document
    // then decides with isOrderFormDocument whether it replaces the old one.
    document().fetch(LinkaMakerProfOrder().getOrderFrom(), ReplyKind::object({kOrderListKey}));
}

QJsonArray SettingProfOrder::getFrom(bool withCustomerValues) const
{
    QJsonArray elements = formdocument::elements(PreferenceKey, kOrderListKey, StateName);
    if (!withCustomerValues)
        return elements;
    const SettingProfRegister meta;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!elements.at(i).isObject())
            continue;
        const std::optional<QString> value =
            meta.getUserMeta(json::text(elements.at(i), QStringLiteral("relation")));
        if (!value || value->isEmpty())
            continue;
        // QJsonArray hands out copies, so the element is changed as an object and put back in its
        // place.
        QJsonObject element = elements.at(i).toObject();
        element.insert(QStringLiteral("default"), *value);
        elements.replace(i, element);
    }
    return elements;
}

QJsonValue SettingProfOrder::convertStateName2stateID(const QString &name) const
{
    QJsonValue id = name;
    for (const QJsonValue &state : json::array(AppSetting().getStates())) {
        const QJsonValue stateName = json::member(state, QStringLiteral("name"));
        if (stateName.isString() && stateName.toString() == name)
            id = json::member(state, QStringLiteral("id")); // the last match wins
    }
    return id;
}
