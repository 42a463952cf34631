#pragma once

#include <QJsonArray>
#include <QString>

// What the two form document stores share: the stored element list with its province element
// turned into a choice among the shop's provinces.
namespace formdocument {

// The element list under listKey of the document stored under preferenceKey (empty when
// nothing readable is stored), copied, with the element named stateName as a "radio_button"
// whose "values" are the provinces' names in the settings document's order.
[[nodiscard]] QJsonArray elements(const QString &preferenceKey, const QString &listKey,
                                  const QString &stateName);

// Whether a parsed reply is an object whose listKey member is a list.
[[nodiscard]] bool hasElementList(const QJsonValue &document, const QString &listKey);

} // namespace formdocument
