#include "SettingShopTime.h"

#include "Json.h"
#include "LinkMakerShopTIme.h"
#include "ObjProduct.h"
#include "ParseData.h"
#include "PrefSetting.h"
#include "StoredDocument.h"

#include <memory>

namespace {

// A category name as a text; anything else (a list, an object, null) names no category.
QString nameText(const QJsonValue &v)
{
    return v.isString() || v.isDouble() ? json::toText(v) : QString();
}

} // namespace

void SettingShopTime::update()
{
    const auto request = GetData::create();
    request->setGdata_delegate(std::make_shared<SettingShopTime>());
    request->get(LinkMakerShopTIme().getTimeCategoryURL());
}

bool SettingShopTime::isValidTime(const ObjProduct &product) const
{
    const QJsonValue schedule = ParseData().toDic(PrefSetting().ReadKey(PreferenceKey));
    for (const QJsonValue &entry :
         json::array(json::member(schedule, QStringLiteral("product_categories")))) {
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

void SettingShopTime::onCompleteData(const QByteArray &data,
                                     const std::optional<QString> &str_data)
{
    Q_UNUSED(data)
    // An error page or a cut-off reply leaves the last verdict in force.
    StoredDocument(PreferenceKey, QStringLiteral("shop times"), StoredDocument::isObject)
        .update(str_data);
}

void SettingShopTime::onError(int code)
{
    Q_UNUSED(code)
}
