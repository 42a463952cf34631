#pragma once

#include <QString>

// Builds the shop's request addresses on the shop base address.
class LInkMaker final
{
public:
    // The root of every shop request: a preview build's "base_url", else the chosen sub-site,
    // else the build's fixed shop address.
    [[nodiscard]] QString getBaseUrl() const;
    // The build's fixed shop address, whatever the build kind and modules.
    [[nodiscard]] QString getMainBaseURL() const;
    // The shop settings document.
    [[nodiscard]] QString getSetting() const;
    // A product's share address.
    [[nodiscard]] QString getProductLink(int productId) const;
};
