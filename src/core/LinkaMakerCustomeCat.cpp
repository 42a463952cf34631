/*
 * Builds the custom-category tree address from the shop base address on each call.
 */
#include "LinkaMakerCustomeCat.h"

#include "LInkMaker.h"

QString LinkaMakerCustomeCat::getCustomeCategoryURL() const
{
    return QStringLiteral("%1/dravik/?plugin_category").arg(LInkMaker().getBaseUrl());
}
