#include "SettingProfOrder.h"

#include "AppSetting.h"
#include "FormDocument.h"
#include "Json.h"
#include "LinkaMakerProfOrder.h"
#include "SettingProfRegister.h"
#include "StoredDocument.h"

#include <QJsonObject>

#include <memory>

namespace {
const QString kOrderListKey = QStringLiteral("order_form");
} // namespace

bool SettingProfOrder::isOrderFormDocument(const QJsonValue &document)
{
    return formdocument::hasElementList(document, kOrderListKey);
}

void SettingProfOrder::updateFrom()
{
    const auto request = GetData::create();
    request->setGdata_delegate(std::make_shared<SettingProfOrder>());
    request->get(LinkaMakerProfOrder().getOrderFrom());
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

void SettingProfOrder::onCompleteData(const QByteArray &data,
                                      const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    StoredDocument(PreferenceKey, QStringLiteral("order form"), isOrderFormDocument)
        .update(str_data);
}

void SettingProfOrder::onError(int code)
{
    Q_UNUSED(code)
}
