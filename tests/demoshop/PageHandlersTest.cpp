/*
 * Checks that a shop page requested by id is served as right-to-left HTML, and that an unknown id,
 * a value that is not a plain id, or a bare page_id answers 404.
 */
#include "DemoShopFixture.h"

using PageHandlers = DemoShopFixture;

TEST_F(PageHandlers, ServesShopPagesByIdAsHtml)
{
    auto about = client().Get("/?page_id=2");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->status, 200);
    EXPECT_EQ(about->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(about->body.find("dir=\"rtl\""), std::string::npos);

    for (const char *missing : {"/?page_id=99", "/?page_id=..%2Fsettings", "/?page_id"})
        EXPECT_EQ(client().Get(missing)->status, 404) << missing;
}
