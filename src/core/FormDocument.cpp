/*
 * Builds the element list a form shows from a stored form document. The province element is turned
 * into a radio-button choice, and the list is rebuilt from the preference on every call.
 */
#include "FormDocument.h"

#include "AppSetting.h"
#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

#include <QJsonObject>

namespace formdocument {

QJsonArray elements(const QString &preferenceKey, const QString &listKey, const QString &stateName)
{
    const QJsonValue document = ParseData().toDic(PrefSetting().ReadKey(preferenceKey));
    QJsonArray prepared;
    for (const QJsonValue &element : json::array(json::member(document, listKey))) {
        // Only an object whose "name" text equals stateName is changed, and every such object is
        // changed. All other elements, objects included, are copied as they are.
        if (element.isObject() && json::text(element, QStringLiteral("name")) == stateName) {
            QJsonObject province = element.toObject();
            province.insert(QStringLiteral("type"), QStringLiteral("radio_button"));
            province.insert(QStringLiteral("values"),
                            QJsonArray::fromStringList(AppSetting().getStatesNames()));
            prepared.append(province);
        } else {
            prepared.append(element);
        }
    }
    return prepared;
}

bool hasElementList(const QJsonValue &document, const QString &listKey)
{
    return json::member(document, listKey).isArray();
}

} // namespace formdocument
