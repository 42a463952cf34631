#pragma once

#include <QString>

// Address of the product filter module's features of a category.
class LinkMakerFilter final
{
public:
    // The shop base address, then "/dravik/category_feature/?in=" and the JSON {"slug": slug},
    // escaped (the slug as a value, so that nothing in it can add to the query).
    [[nodiscard]] QString getFilter(const QString &slug) const;
};
