#pragma once

#include <QString>

// Address of the order form document of the detailed order form module.
class LinkaMakerProfOrder final
{
public:
    // "<shop base address>/dravik/get_order_form", not escaped.
    [[nodiscard]] QString getOrderFrom() const;
};
