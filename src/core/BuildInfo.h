#pragma once

#include <QString>

// Readings of the build settings that the app core relies on.
namespace buildinfo {

// Info key "TEST_MODE": a preview build.
[[nodiscard]] bool isPreviewBuild();
// The build's fixed shop address, without a trailing "/".
[[nodiscard]] QString shopAddress();
[[nodiscard]] QString appName();

} // namespace buildinfo
