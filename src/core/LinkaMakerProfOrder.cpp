/*
 * Builds the order form address from the shop base address on each call.
 */
#include "LinkaMakerProfOrder.h"

#include "LInkMaker.h"

QString LinkaMakerProfOrder::getOrderFrom() const
{
    return QStringLiteral("%1/dravik/get_order_form").arg(LInkMaker().getBaseUrl());
}
