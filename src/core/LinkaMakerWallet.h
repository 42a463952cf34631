#pragma once

#include <QString>

// The wallet's WordPress REST addresses on the shop base address (not escaped). Stateless.
class LinkaMakerWallet final
{
public:
    // GET: the balance of the customer's wallet, as a decimal text (bare or a JSON string).
    [[nodiscard]] QString getWalletBalance(qint64 customerId) const;
    // GET: the JSON list of the customer's wallet transactions.
    [[nodiscard]] QString getWalletTrans(qint64 customerId) const;
};
