#include "SettingShopTime.h"

#include "Json.h"
#include "LinkMakerShopTIme.h"
#include "ObjProduct.h"
#include "ShopRequest.h"
#include "ShopTimeSchedule.h"
#include "StoredDocument.h"

namespace {

// A schedule is an object with its list; an error object is none.
bool isSchedule(const QJsonValue &document)
{
    return json::member(document, shoptime::ListKey).isArray();
}

// The stored schedule: a reply replaces it only when it is a schedule.
StoredDocument document()
{
    return StoredDocument(shoptime::PreferenceKey, QStringLiteral("shop times"), isSchedule);
}

} // namespace

void SettingShopTime::update()
{
    document().fetch(LinkMakerShopTIme().getTimeCategoryURL(),
                     ReplyKind::object({shoptime::ListKey}));
}

bool SettingShopTime::isValidTime(const ObjProduct &product) const
{
    return shoptime::categoriesOpen(product.categories);
}
