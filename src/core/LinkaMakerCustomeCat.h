#pragma once

#include <QString>

// Address of the custom categories module's category tree.
class LinkaMakerCustomeCat final
{
public:
    // "<shop base address>/dravik/?plugin_category", not escaped.
    [[nodiscard]] QString getCustomeCategoryURL() const;
};
