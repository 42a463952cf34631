/*
 * Builds the filter module's category-feature address: the base and path escaped as Address, then
 * {"slug": slug} as a query value, or an empty argument when the JSON cannot be written.
 */
#include "LinkMakerFilter.h"

#include "LInkMaker.h"

#include <QJsonObject>

QString LinkMakerFilter::getFilter(const QString &slug) const
{
    const LInkMaker links;
    const QString argument =
        links.dicToJsonString({{QStringLiteral("slug"), slug}}).value_or(QString());
    return LInkMaker::escape(
               QString(links.getBaseUrl() + QStringLiteral("/dravik/category_feature/?in="))) +
           LInkMaker::escape(argument, LInkMaker::Escaping::QueryValue);
}
