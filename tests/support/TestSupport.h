#pragma once

#include <QString>

#include <functional>

namespace testsupport {

// Runs the event loop until pred() holds or the time is up; returns pred().
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 10000);
// Runs the event loop for a while (replies, queued calls, deferred deletes).
void pump(int ms = 0);

// A fresh, empty preference store in the test's own temporary folder.
void resetPreferences();
[[nodiscard]] QString testDataDir();

} // namespace testsupport
