// The maker's panel of preview builds: the demo shops it offers ("/panel/api/get_ios_demo")
// and the owner sign-in that answers a shop's address ("/panel/api/geturl"). Owners and demo
// shops live in <data>/panel.json; "{{SUBSITE_N}}" names the further demo shops.
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace demoshop {

namespace {

QJsonObject panelData(const Shop &shop)
{
    // The file is read again on every request, so changes to panel.json apply without a restart. A
    // missing file gives an empty object.
    const auto text = shop.readDataFile("panel.json");
    if (!text)
        return {};
    // The text goes through shop.withBase before it is parsed. JSON that does not parse yields an
    // empty object, so "ios_demo" is then not an array and "owners" is empty.
    return QJsonDocument::fromJson(QByteArray::fromStdString(shop.withBase(*text))).object();
}

Reply signInReply(const QString &url, const QString &error)
{
    // Both keys are always sent: a success has an empty error, and a failure has an empty url.
    return Reply::json(QJsonDocument(QJsonObject{{"url", url}, {"error", error}}));
}

} // namespace

void addPanelHandlers(Router &router, Shop &shop)
{
    router.add("/panel/api/get_ios_demo", [&shop](const ShopRequest &) {
        const QJsonObject data = panelData(shop);
        if (!data.value("ios_demo").isArray())
            return Reply::error(500, "panel.json missing");
        return Reply::json(QJsonDocument(QJsonObject{{"ios_demo", data.value("ios_demo")}}));
    });

    router.add("/panel/api/geturl", [&shop](const ShopRequest &request) {
        if (request.method != "POST")
            return Reply::error(405, "sign in with POST");
        const QString email = QString::fromStdString(request.argument("email")).trimmed();
        const QString key = QString::fromStdString(request.argument("app_key"));
        if (email.isEmpty() || key.isEmpty())
            return signInReply({}, QStringLiteral("ایمیل و کلید اپ را وارد کنید"));
        for (const QJsonValue &owner : panelData(shop).value("owners").toArray()) {
            const QJsonObject o = owner.toObject();
            // The email, trimmed, is compared without regard to case, while the app key must match
            // exactly. The first matching owner wins.
            if (o.value("email").toString().compare(email, Qt::CaseInsensitive) == 0 &&
                o.value("app_key").toString() == key) {
                return signInReply(o.value("url").toString(), {});
            }
        }
        return signInReply({}, QStringLiteral("ایمیل یا کلید اپ درست نیست"));
    });
}

} // namespace demoshop
