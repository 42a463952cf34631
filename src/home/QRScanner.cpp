/*
 * Decides what a scanned QR text opens and runs the scanner screen that reads it. startScan builds
 * the screen and gives its result and cancel handlers a shared pointer to the launcher, so the
 * launcher lives as long as those handlers do. Each read text goes through targetOf, which sorts
 * it into a product, a web page or a refusal. didScanResult opens the first two through the
 * current navigator from m_nvc, or shows a notice and restarts the scan. setNvc has to come before
 * startScan, which otherwise only logs.
 */
#include "QRScanner.h"

#include <core/LInkMaker.h>
#include <core/Navigator.h>
#include <core/Toasts.h>

#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/QrScanner.h>

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <utility>

namespace {

// A "mailto:" or "file:" text has no host, so it never counts, whatever its scheme.
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

// The constructor is private, so std::make_shared cannot reach it. Owning the object through a
// shared_ptr from the start is what lets startScan call shared_from_this.
std::shared_ptr<QRScanner> QRScanner::create()
{
    return std::shared_ptr<QRScanner>(new QRScanner);
}

void QRScanner::startScan()
{
    if (!m_nvc) {
        platform::Log::write(QStringLiteral("QRScanner: no navigation to show the scanner on"));
        return;
    }
    auto *vc = new platform::QrScanner(CancelTitle);
    vc->setTitle(m_title);
    // The screen's handlers hold the launcher for as long as the screen lives.
    std::shared_ptr<QRScanner> self = shared_from_this();
    vc->onResult = [self](const QString &text) { self->didScanResult(text); };
    vc->onCancel = [self] { self->readerDidCancel(); };
    m_vc = vc;
    // Without a navigator the screen is deleted here, and with it the handlers that hold the
    // launcher.
    if (Navigator *navigator = Navigator::current())
        navigator->pushScreen(m_nvc, vc);
    else
        delete vc;
}

QRScanner::Target QRScanner::targetOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    // Any text with "/?p=" is judged as a product link. Only the shop's own host, an empty or "/"
    // path and p as the sole query item pass, so "?p=042" gives "42", while "?p=0" or an added
    // item is refused.
    if (trimmed.contains(QLatin1String("/?p="))) {
        const QUrl shop(LInkMaker().getBaseUrl());
        // Nine digits at most keeps id.toInt() inside the range of int.
        static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
        const QString id = QUrlQuery(url).queryItemValue(QStringLiteral("p"));
        const bool ownHost = isWebAddress(url) && !shop.host().isEmpty() &&
                             url.host().compare(shop.host(), Qt::CaseInsensitive) == 0;
        const bool productLink = (url.path().isEmpty() || url.path() == QLatin1String("/")) &&
                                 QUrlQuery(url).queryItems().size() == 1 &&
                                 wholeNumber.match(id).hasMatch() && id.toInt() > 0;
        if (ownHost && productLink)
            return {Target::Kind::Product, QString::number(id.toInt()), {}};
        return {Target::Kind::Refused, {}, ForeignProductText};
    }
    if (isWebAddress(url))
        return {Target::Kind::WebPage, trimmed, {}};
    return {Target::Kind::Refused, {}, NotAnAddressText};
}

void QRScanner::didScanResult(const QString &text)
{
    const Target target = targetOf(text);
    switch (target.kind) {
    case Target::Kind::Product:
        if (Navigator *navigator = Navigator::current())
            navigator->openProductById(m_nvc, target.value);
        return;
    case Target::Kind::WebPage:
        if (Navigator *navigator = Navigator::current())
            navigator->openWebPage(m_nvc, target.value);
        return;
    case Target::Kind::Refused:
        // The camera keeps seeing the same code: it is refused once, then passed over.
        if (text != std::exchange(m_lastRefused, text)) {
            platform::Log::write(
                QStringLiteral("QRScanner: refused a code (%1)").arg(target.notice));
            Toasts::show(target.notice, ToastKind::Screen);
        }
        if (m_vc)
            m_vc->start(); // another code may be scanned
        return;
    }
}

void QRScanner::readerDidCancel()
{
    Navigator *navigator = Navigator::current();
    // Only the scanner on top is closed, so a late cancel never pops a product page pushed above
    // it.
    if (navigator && m_nvc && m_vc && m_nvc->topViewController() == m_vc)
        navigator->closeScreen(m_vc);
}
