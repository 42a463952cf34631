#pragma once

#include <QString>

// Address of the shop-times module's category schedule.
class LinkMakerShopTIme final
{
public:
    // "<shop base address>/dravik/time_category", not escaped.
    [[nodiscard]] QString getTimeCategoryURL() const;
};
