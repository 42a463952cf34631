/*
 * Builds the wallet REST addresses by appending the customer id in decimal to the current base
 * address, e.g. ".../wp-json/wp/v2/wallet/42".
 */
#include "LinkaMakerWallet.h"

#include "LInkMaker.h"

QString LinkaMakerWallet::getWalletBalance(qint64 customerId) const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/wp-json/wp/v2/current_balance/") +
           QString::number(customerId);
}

QString LinkaMakerWallet::getWalletTrans(qint64 customerId) const
{
    return LInkMaker().getBaseUrl() + QStringLiteral("/wp-json/wp/v2/wallet/") +
           QString::number(customerId);
}
