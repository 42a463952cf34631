#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

// The registration form document of the detailed registration module, kept under preference
// "register_form": {"register_form": [form element, ...], "dravik_sms": {"enable": 1 when the
// mobile number is checked by SMS, "field": the "name" of the mobile-number element}}.
// Stateless: every answer reads the stored document again.
class SettingProfRegister final
{
public:
    static inline const QString PreferenceKey = QStringLiteral("register_form");
    static inline const QString StateName = QStringLiteral("billing_state");

    // Fetches the document; a reply replaces the stored one only when it is a registration
    // form document (an object whose "register_form" is a list). Fire and forget.
    static void updateFrom();

    // The form's elements in document order, new copies: the province element
    // ("billing_state") as a "radio_button" choosing among the settings document's provinces.
    // edit: each element's "default" comes from the customer meta of its "name": a meta value
    // that is not empty replaces it, a name missing from the meta drops it, an empty or null
    // meta value leaves it.
    [[nodiscard]] QJsonArray getFrom(bool edit) const;
    [[nodiscard]] bool smsEnabled() const;
    // The "name" of the mobile-number element; none when the document names none.
    [[nodiscard]] std::optional<QString> smsFieldName() const;
    // The customer meta value of the key as a text (the empty text for null); none when the key
    // is missing or no meta is stored.
    [[nodiscard]] std::optional<QString> getUserMeta(const QString &key) const;
    // The "title" of the first element of that "name"; the empty text when none has it.
    [[nodiscard]] QString getLablelFor(const QString &name) const;

    [[nodiscard]] static bool isRegisterFormDocument(const QJsonValue &document);
};
