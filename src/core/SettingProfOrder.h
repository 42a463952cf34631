#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

// The order form document of the detailed order form module, kept under preference
// "order_form": {"order_form": [form element, ...]}. Stateless: every answer reads the stored
// document again.
class SettingProfOrder final
{
public:
    static inline const QString PreferenceKey = QStringLiteral("order_form");
    // The element that holds the province.
    static inline const QString StateName = QStringLiteral("state");

    // Fetches the document; a reply replaces the stored one only when it is an order form
    // document (an object whose "order_form" is a list). Fire and forget.
    static void updateFrom();

    // The form's elements in document order, new copies: the province element ("state") as a
    // "radio_button" choosing among the settings document's provinces; with
    // withCustomerValues, each element whose "relation" names a customer meta value that is
    // not empty has that value as its "default".
    [[nodiscard]] QJsonArray getFrom(bool withCustomerValues) const;
    // The province's "id" (as the settings give it, the last province of that name); the name
    // itself when no province has it.
    [[nodiscard]] QJsonValue convertStateName2stateID(const QString &name) const;

    [[nodiscard]] static bool isOrderFormDocument(const QJsonValue &document);
};
