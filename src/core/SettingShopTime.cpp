#include "SettingShopTime.h"

#include "Json.h"
#include "LinkMakerShopTIme.h"
#include "ObjProduct.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "ShopRequest.h"
#include "StoredDocument.h"

namespace {

const QString kListKey = QStringLiteral("product_categories");

// A schedule is an object with its list; an error object is none.
bool isSchedule(const QJsonValue &document)
{
    return json::member(document, kListKey).isArray();
}

// The stored schedule: a reply replaces it only when it is a schedule.
StoredDocument document()
{
    return StoredDocument(SettingShopTime::PreferenceKey, QStringLiteral("shop times"),
                          isSchedule);
}

// A category name as a text; anything else (a list, an object, null) names no category.
QString nameText(const QJsonValue &v)
{
    return v.isString() || v.isDouble() ? json::toText(v) : QString();
}

} // namespace

void SettingShopTime::update()
{
    document().fetch(LinkMakerShopTIme().getTimeCategoryURL(), ReplyKind::object({kListKey}));
}

bool SettingShopTime::isValidTime(const ObjProduct &product) const
{
    const QJsonValue schedule = ParseData().toDic(PrefSetting().ReadKey(PreferenceKey));
    for (const QJsonValue &entry : json::array(json::member(schedule, kListKey))) {
        if (json::integer(entry, QStringLiteral("is_schedule")) == 1)
            continue;
        const QString closed = nameText(json::member(entry, QStringLiteral("name")));
        if (closed.isEmpty())
            continue;
        for (const QJsonValue &category : product.categories) {
            if (nameText(category) == closed)
                return false;
        }
    }
    return true;
}
