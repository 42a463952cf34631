#include "Log.h"

#include <QDebug>
#include <QRegularExpression>

#include <atomic>

namespace platform {

namespace {

// Names whose values are secrets, in any spelling the shop's requests use ("user_pass",
// "new_pass", "user_password", "id_token", ...).
const QString kSecretKey =
    QStringLiteral(R"((?:[A-Za-z_]*(?:password|passwd|pass|pwd|token)|api_key|app_key|test_key))");

// A quote and a colon, plain or percent-escaped (GET arguments carry escaped JSON).
const QString kQuote = QStringLiteral(R"((?:"|%22))");
const QString kColon = QStringLiteral(R"((?::|%3A|%3a))");
const QString kSpace = QStringLiteral(R"((?:\s|%20|%0A|%0a|%0D|%0d|%09|\+)*)");

const QRegularExpression &jsonStringPair()
{
    // "key" : "value"  (value up to the closing quote; escaped quotes and backslashes, plain
    // or percent-escaped, belong to the value)
    static const QRegularExpression re(
        QStringLiteral("(%1%2%1%3%4%3%1)((?:\\\\.|%5[Cc]%5[Cc]|%5[Cc]%22|[^\"%]|%(?!22))*)(%1)")
            .arg(kQuote, kSecretKey, kSpace, kColon),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &jsonBarePair()
{
    // "key" : 1234   (numbers and other bare values)
    static const QRegularExpression re(QStringLiteral("(%1%2%1%3%4%3)([^\"%,}\\]\\s][^,}\\]\\s]*)")
                                           .arg(kQuote, kSecretKey, kSpace, kColon),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &formPair()
{
    // key=value in a query or form body
    static const QRegularExpression re(
        QStringLiteral("((?:^|[?&;\\s])%1=)([^&\\s\"]*)").arg(kSecretKey),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The message handler that was installed before ours; ours hands it masked messages.
std::atomic<QtMessageHandler> g_next{nullptr};

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler next = g_next.load();
    if (next)
        next(type, context, Log::mask(message));
}

} // namespace

void Log::installMessageHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(maskingHandler);
    if (previous != maskingHandler)
        g_next.store(previous);
}

QString Log::mask(const QString &line)
{
    QString out = line;
    out.replace(jsonStringPair(), QStringLiteral("\\1***\\3"));
    out.replace(jsonBarePair(), QStringLiteral("\\1***"));
    out.replace(formPair(), QStringLiteral("\\1***"));
    return out;
}

void Log::write(const QString &line)
{
    const QString masked = mask(line);
    LogRecorder::record({masked});
    qDebug().noquote() << masked;
}

bool Log::isDebugOn()
{
    static const bool on = qEnvironmentVariableIntValue("STOREFRONT_DEBUG_LOG") == 1;
    return on;
}

void Log::debug(const QString &line)
{
    if (isDebugOn())
        write(line);
    else if (LogRecorder::isRecording())
        LogRecorder::record({mask(line)});
}

} // namespace platform
