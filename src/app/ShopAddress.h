#pragma once

#include <QString>

namespace app {

// Runs the build against a shop at another address (the run command's demo shop, a test's):
// the build setting "SHOP_URL" becomes the address, and every other address of the build
// settings on the configured shop (a preview build's panel and demo shop) moves with it.
void useShopAddress(const QString &address);

} // namespace app
