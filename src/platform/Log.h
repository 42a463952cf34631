#pragma once

#include "Recorder.h"

#include <QString>

namespace platform {

// Plain text log lines as the system writes them. Passwords, tokens and api keys are masked
// before a line leaves this class; the rest of the line stays as it was.
class Log final
{
public:
    static void write(const QString &line);
    // A line of the debug level (what a developer follows, such as one line per main page
    // block): written only when the environment variable STOREFRONT_DEBUG_LOG is 1; recorders
    // see it either way.
    static void debug(const QString &line);
    [[nodiscard]] static bool isDebugOn();
    [[nodiscard]] static QString mask(const QString &line);
    // Whether a value of that name (a query item, a form or JSON member) is a secret that
    // mask() hides: a password, a token, an api key, in the spellings the shop's requests use.
    [[nodiscard]] static bool isSecretName(QStringView name);
    // Makes every message of Qt itself (qDebug, qWarning, a kit's warnings) pass through mask()
    // before it is written: the handler installed before goes on writing the masked message.
    // Called once at the start of a program; calling it again changes nothing.
    static void installMessageHandler();
};

struct LogLine
{
    QString text;
};
using LogRecorder = Recorder<LogLine>;

} // namespace platform
