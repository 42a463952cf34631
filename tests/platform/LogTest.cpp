#include <platform/Log.h>

#include <QDebug>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// What reaches the handler that was installed before the log's.
QStringList g_written;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_written.append(message);
}

struct Masking
{
    const char *line;
    const char *masked;
};
void PrintTo(const Masking &m, std::ostream *os)
{
    *os << m.line;
}
class LogMasking : public ::testing::TestWithParam<Masking>
{
};
} // namespace

TEST_P(LogMasking, HidesSecretsAndKeepsTheRestOfTheLine)
{
    EXPECT_EQ(platform::Log::mask(QString::fromUtf8(GetParam().line)),
              QString::fromUtf8(GetParam().masked));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogMasking,
    ::testing::Values(
        Masking{"Request-GET-URL = http://s/?GET_setting",
                "Request-GET-URL = http://s/?GET_setting"},
        Masking{
            "Request-POST-Parms = in={\n  \"password\" : \"s3cr\\\"et\",\n  \"user\" : \"ali\"\n}",
            "Request-POST-Parms = in={\n  \"password\" : \"***\",\n  \"user\" : \"ali\"\n}"},
        Masking{
            "Request-GET-URL = "
            "http://s/"
            "?x&in=%7B%0A%20%20%22pass%22%20%3A%20%22abc%20d%22%2C%0A%22user%22%3A%22u%22",
            "Request-GET-URL = "
            "http://s/?x&in=%7B%0A%20%20%22pass%22%20%3A%20%22***%22%2C%0A%22user%22%3A%22u%22"},
        Masking{"open http://s/?GET_orderpay&order_id=5&order_key=wc_1&api_key=YWxpJHBhc3M=",
                "open http://s/?GET_orderpay&order_id=5&order_key=wc_1&api_key=***"},
        Masking{"{\"id_token\":\"eyJhbGciOi\",\"token\": 12345, \"name\":\"x\"}",
                "{\"id_token\":\"***\",\"token\": ***, \"name\":\"x\"}"},
        Masking{"password=hunter2&uname=ali", "password=***&uname=ali"},
        // The password of an address's user; an address without one, and an @ after the host.
        Masking{"Request-GET-URL = https://shop:hunter2@s.example:8080/?GET_setting&a=b:c@d",
                "Request-GET-URL = https://shop:***@s.example:8080/?GET_setting&a=b:c@d"},
        Masking{"open \"http://ali@s/x\" or http://s/@x:y or ftp://a:b:c@d@h",
                "open \"http://ali@s/x\" or http://s/@x:y or ftp://a:***@h"},
        Masking{"Request-POST-Parms = "
                "in=%7B%22user_login%22%3A%22sara%22%2C%22user_pass%22%3A%22p%26ss%22%7D",
                "Request-POST-Parms = "
                "in=%7B%22user_login%22%3A%22sara%22%2C%22user_pass%22%3A%22***%22%7D"},
        Masking{"{\"user_password\":\"x1\",\"new_pass\":\"y2\"}",
                "{\"user_password\":\"***\",\"new_pass\":\"***\"}"},
        // Pairs side by side, a value that never closes, a plus as a value, a name that only
        // looks like a secret's.
        Masking{"\"pass\":\"a\"\"token\":\"b\"", "\"pass\":\"***\"\"token\":\"***\""},
        Masking{"\"pass\":\"ab\\\"cd", "\"pass\":\"***\"cd"},
        Masking{"{\"pass\":+,\"a\":1}", "{\"pass\":***,\"a\":1}"},
        Masking{"\"passage\":\"x\"&bypass2=y&token=%20z",
                "\"passage\":\"x\"&bypass2=y&token=***"}));

TEST(Log, RecordsTheMaskedLine)
{
    platform::LogRecorder log;
    platform::Log::write("token=abc");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "token=***");
}

TEST(Log, QtsOwnWarningsAreMaskedBeforeTheyAreWritten)
{
    // A kit's warning that quotes a payment address, and one that quotes a login body.
    qInstallMessageHandler(capture);
    platform::Log::installMessageHandler();
    g_written.clear();
    qWarning() << "Could not open"
               << QUrl("https://shop.test/pay?order=12&api_key=YWxpOnMzY3JldA==");
    qWarning("%s", R"(login {"username":"ali","password":"s3cret"})");
    // Back to the program's own: the log's handler over Qt's default one.
    qInstallMessageHandler(nullptr);
    platform::Log::installMessageHandler();

    ASSERT_EQ(g_written.size(), 2);
    EXPECT_EQ(g_written[0],
              R"(Could not open QUrl("https://shop.test/pay?order=12&api_key=***"))");
    EXPECT_EQ(g_written[1], R"(login {"username":"ali","password":"***"})");
}
