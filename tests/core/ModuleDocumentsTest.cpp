// The documents of the optional modules (order form, registration form, shop times), fetched at
// every start against the demo shop.
#include <core/ModuleDocuments.h>
#include <core/ModulesManager.h>
#include <core/PrefSetting.h>

#include <support/DemoShop.h>
#include <support/TestSupport.h>

#include <platform/BuildSettings.h>
#include <platform/Log.h>

#include <QJsonObject>

#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Each module's endpoint and the preference its document is kept under.
const struct
{
    const char *endpoint;
    const char *preference;
} kDocuments[] = {
    {"/dravik/get_order_form", "order_form"},
    {"/dravik/get_register_form", "register_form"},
    {"/dravik/time_category", "shop_time"},
};

class ModuleDocumentsTest : public testsupport::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // The test starts from the demo shop's own build settings and switches on the three
        // modules, so update() asks for all three documents.
        QJsonObject settings = testsupport::DemoShop::buildSettings(shop().baseUrl());
        settings.insert("MODULES", QJsonObject{{ModulesManager::OrderModule, true},
                                               {ModulesManager::RegisterModule, true},
                                               {ModulesManager::ShopTimeModule, true}});
        platform::BuildSettings::setCurrent(settings);
    }

    // Every document as stored now.
    static QStringList stored()
    {
        QStringList documents;
        // Documents are read in kDocuments order, so two snapshots can be compared element by
        // element.
        for (const auto &document : kDocuments)
            documents.append(PrefSetting().ReadText(document.preference));
        return documents;
    }

    // The lines that say a reply was handled without being stored: a failed request, or a
    // reply that is no document of its kind.
    static int unstoredReplies(const platform::LogRecorder &log)
    {
        int count = 0;
        for (const platform::LogLine &line : log.entries()) {
            const QString &t = line.text;
            // Each log line adds at most one, because the matches are joined into a single bool.
            count += t == "Response is Nil" || t.contains("failed with status") ||
                     (t.startsWith("The reply of") && t.contains(" bytes) is ")) ||
                     t.contains("reply was not stored");
        }
        return count;
    }
};

} // namespace

TEST_F(ModuleDocumentsTest, RepliesOfAnotherKindKeepEveryStoredDocument)
{
    ModuleDocuments::update();
    // A first update against a healthy shop fills all three preferences. The wait treats "N/A" as
    // a document not yet stored.
    ASSERT_TRUE(waitUntil([] { return !stored().contains("N/A"); }));
    const QStringList good = stored();

    const struct
    {
        const char *what;
        demoshop::Fault fault;
    } replies[] = {
        {"status 500", {0, 500, false, std::nullopt}},
        {"an HTML page", {0, 200, false, "<!DOCTYPE html><html><body>Bad gateway</body></html>"}},
        {"garbage", {0, 200, false, "\xff\xfe garbage"}},
        {"a cut-off JSON text", {0, 200, false, R"({"order_form": [{"name": "first)"}},
        {"a list", {0, 200, false, "[1, 2]"}},
        {"an error object", {0, 200, false, R"({"error": "x"})"}},
        {"a list member that is no list",
         {0, 200, false, R"({"order_form": 3, "register_form": 3, "product_categories": 3})"}},
        {"an empty body", {0, 200, false, ""}},
        {"a dropped connection", {0, 0, true, std::nullopt}},
    };
    // Each kind of reply is served by all three endpoints at once. One update must then log three
    // unstored replies, one per document, and leave every stored text as it was.
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.what);
        for (const auto &document : kDocuments)
            shop().server().setFault(document.endpoint, reply.fault);
        // The recorder is created just before update(), so it sees only this round's lines.
        platform::LogRecorder log;
        ModuleDocuments::update();
        // Reaching exactly three such lines marks the round as finished before the stored
        // documents are compared.
        ASSERT_TRUE(waitUntil([&] { return unstoredReplies(log) == 3; }));
        EXPECT_EQ(stored(), good);
    }
}
