#include "ShopTimeSchedule.h"

#include "Json.h"
#include "ParseData.h"
#include "PrefSetting.h"

namespace {

// A category name as a text; anything else (a list, an object, null) names no category.
QString nameText(const QJsonValue &v)
{
    return v.isString() || v.isDouble() ? json::toText(v) : QString();
}

} // namespace

bool shoptime::categoriesOpen(const QJsonArray &categories)
{
    const QJsonValue schedule = ParseData().toDic(PrefSetting().ReadKey(PreferenceKey));
    for (const QJsonValue &entry : json::array(json::member(schedule, ListKey))) {
        if (json::integer(entry, QStringLiteral("is_schedule")) == 1)
            continue;
        const QString closed = nameText(json::member(entry, QStringLiteral("name")));
        if (closed.isEmpty())
            continue;
        for (const QJsonValue &category : categories) {
            if (nameText(category) == closed)
                return false;
        }
    }
    return true;
}
