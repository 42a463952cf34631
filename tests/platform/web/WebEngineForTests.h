#pragma once

// The web engine refuses to start as the root user with its sandbox on. Tests that run as root
// (CI does) turn the sandbox off for their own process; nowhere else is it turned off.

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace webtest {

// Call before the first web view of the process is made.
inline void allowWebEngineInTests()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace webtest
