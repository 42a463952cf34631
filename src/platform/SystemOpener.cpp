#include "SystemOpener.h"

#include "Log.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace platform {

namespace {

// While a test watches what is opened, nothing reaches the system.
template <typename R> bool handOffSuppressed()
{
    if constexpr (requires { R::isRecording(); })
        return R::isRecording();
    // Without a way to ask the recorder: a window-less session opens nothing either way.
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

} // namespace

bool SystemOpener::open(const QString &address)
{
    QString text = address.trimmed();
    // The dialler's confirmation prompt is the system's business: both forms dial.
    if (text.startsWith(QLatin1String("telprompt:"), Qt::CaseInsensitive))
        text = QStringLiteral("tel:") + text.mid(int(qstrlen("telprompt:")));

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed =
        url.isValid() && ((scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                              ? !url.host().isEmpty()
                              : scheme == QLatin1String("tel") && !url.path().isEmpty());
    if (!allowed) {
        Log::write(QStringLiteral("Refused to open the address '%1': only http, https and tel "
                                  "addresses are opened")
                       .arg(address));
        return false;
    }

    OpenedAddressRecorder::record({url});
    if (!handOffSuppressed<OpenedAddressRecorder>())
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace platform
