#include "SystemOpener.h"

#include "Fonts.h"

#include "AlertView.h"
#include "Log.h"
#include "Toast.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The address as the customer may see and copy it: without the query items that carry a secret
// (a payment page's api_key holds the customer's user name and password), nor the password of
// its user. A page that needs the sign-in asks for it then.
QUrl withoutSecrets(const QUrl &address)
{
    const QUrl url = address.adjusted(QUrl::RemovePassword);
    if (!url.hasQuery())
        return url;
    QStringList kept;
    for (const QString &item : url.query(QUrl::FullyEncoded).split(u'&')) {
        const QString name = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8());
        if (!Log::isSecretName(name))
            kept.append(item);
    }
    QUrl shown = url;
    shown.setQuery(kept.isEmpty() ? QString() : kept.join(u'&'), QUrl::StrictMode);
    return shown;
}

// Tells the customer that nothing on this system opens the address, and shows it (the number
// of a tel: address) in a field to select and copy, with a button that copies it.
void showCannotOpen(const QUrl &url)
{
    const bool phone = url.scheme() == QLatin1String("tel");
    const QString text = phone ? url.path() : withoutSecrets(url).toString();
    Log::write(QStringLiteral("No application on this system opens %1").arg(url.toString()));
    auto *alert = new AlertView;
    alert->setTitle(
        phone ? QStringLiteral(
                    "برنامه‌ای برای تماس روی این دستگاه نیست")
              : QStringLiteral(
                    "برنامه‌ای برای باز کردن این نشانی روی این "
                    "دستگاه "
                    "نیست"));
    alert->setMessage(phone ? QStringLiteral("شماره را کپی کنید و با تلفن خود تماس بگیرید.")
                            : QStringLiteral("نشانی را کپی کنید و در مرورگر خود باز کنید."));
    alert->setTextFieldText(text);
    alert->setTextFieldReadOnly(true);
    alert->addButton(phone ? QStringLiteral("کپی شماره") : QStringLiteral("کپی نشانی"), [text] {
        QApplication::clipboard()->setText(text);
        Toast::show(QStringLiteral("کپی شد"), Qt::white, Fonts::systemFont(),
                    QColor(0x32, 0x32, 0x32, 230), Toast::ShortMs);
    });
    alert->addButton(QStringLiteral("بستن"), {}, AlertView::ButtonStyle::Cancel);
    alert->setPreferredButton(0);
    alert->show();
}

// Hands the address to the system; when nothing there opens it, the customer is told.
void handOff(const QUrl &url)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID) && !defined(Q_OS_IOS)
    // On a Linux desktop the system opener starts whether or not anything handles a scheme
    // such as tel:, so the handler registered for the scheme is asked first.
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!isWebScheme(url.scheme()) && !mime.isEmpty() &&
        QGuiApplication::platformName() != QLatin1String("offscreen")) {
        auto *query = new QProcess(qApp);
        QObject::connect(query, &QProcess::finished, query, [query, url] {
            query->deleteLater();
            const bool handled = query->exitStatus() == QProcess::NormalExit &&
                                 query->exitCode() == 0 &&
                                 !query->readAllStandardOutput().trimmed().isEmpty();
            if (!handled || !QDesktopServices::openUrl(url))
                showCannotOpen(url);
        });
        QObject::connect(query, &QProcess::errorOccurred, query,
                         [query, url](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart)
                                 return;
                             query->deleteLater();
                             if (!QDesktopServices::openUrl(url))
                                 showCannotOpen(url);
                         });
        query->start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                            QStringLiteral("x-scheme-handler/") + url.scheme()});
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url))
        showCannotOpen(url);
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
    const bool allowed = url.isValid() && (isWebScheme(scheme) ? !url.host().isEmpty()
                                                               : scheme == QLatin1String("tel") &&
                                                                     !url.path().isEmpty());
    if (!allowed) {
        Log::write(QStringLiteral("Refused to open the address '%1': only http, https and tel "
                                  "addresses are opened")
                       .arg(address));
        return false;
    }

    OpenedAddressRecorder::record({url});
    // While a test watches what is opened, nothing reaches the system.
    if (!OpenedAddressRecorder::isRecording())
        handOff(url);
    return true;
}

} // namespace platform
