/*
 * Builds the shop-times category schedule address on the current base address, unescaped.
 */
#include "LinkMakerShopTIme.h"

#include "LInkMaker.h"

QString LinkMakerShopTIme::getTimeCategoryURL() const
{
    return QStringLiteral("%1/dravik/time_category").arg(LInkMaker().getBaseUrl());
}
