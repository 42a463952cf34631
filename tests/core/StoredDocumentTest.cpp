/*
 * Checks that StoredDocument, whatever ReplyKind its fetch is given, stores the shop's settings
 * reply under its preference key. Each case clears the key, starts a fetch of the demo shop's
 * GET_setting address, then polls the stored text until it contains the shop_setting marker.
 */
#include <core/StoredDocument.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

#include <core/PrefSetting.h>
#include <core/ShopRequest.h>

#include <QJsonObject>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Passed as StoredDocument's third argument; it returns true only for a JSON object value.
bool isObject(const QJsonValue &document)
{
    return document.isObject();
}

class StoredDocumentTest : public testsupport::ShopTest
{
};

} // namespace

TEST_F(StoredDocumentTest, ADocumentFetchedAsAnyKindIsStoredFromItsReply)
{
    const struct
    {
        const char *name;
        ReplyKind kind;
    } cases[] = {
        {"an object", ReplyKind::object({"shop_setting"})},
        {"a text", ReplyKind::text()},
        {"anything", ReplyKind::anything()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("stored-document-test");
        // Clearing the key first keeps a document left by an earlier case from satisfying this
        // case's wait.
        PrefSetting().RemoveKey(key);
        StoredDocument(key, QStringLiteral("test document"), isObject)
            .fetch(shop().baseUrl() + "/?GET_setting", c.kind);
        ASSERT_TRUE(
            waitUntil([&] { return PrefSetting().ReadText(key).contains("shop_setting"); }));
    }
}
