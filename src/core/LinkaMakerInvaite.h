#pragma once

#include <QString>

// The invite-code addresses on the shop base address and their POST bodies ("in=" and a
// compact JSON object, escaped for the shop's form decoding). Stateless.
class LinkaMakerInvaite final
{
public:
    // {"my_score", "my_invitecode"} of a customer.
    [[nodiscard]] QString getMyCodeURL() const;
    // Makes the customer's own code.
    [[nodiscard]] QString getMakeCodeURL() const;
    // Names the customer who invited the logged-in customer: {"status", "msg"}.
    [[nodiscard]] QString getApplayCodeURL() const;

    // in={"uid":"<id>"}
    [[nodiscard]] QString getMyCodeParm(qint64 customerId) const;
    [[nodiscard]] QString getMakeCodeParm(qint64 customerId) const;
    // in={"username":..,"password":..,"invitor":..}, each value exactly as given.
    [[nodiscard]] QString getApplayCodeParm(const QString &userName, const QString &password,
                                            const QString &invitor) const;
};
