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
    [[nodiscard]] static QString mask(const QString &line);
};

struct LogLine
{
    QString text;
};
using LogRecorder = Recorder<LogLine>;

} // namespace platform
