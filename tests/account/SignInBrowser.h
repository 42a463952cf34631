#pragma once

// Plays the system browser of a sign-in: the sign-in kit opens the provider's page through
// SystemOpener (recorded in tests); the browser requests it with a real HTTP client, and the
// demo shop's sign-in service redirects it to the kit's loopback address with the code.

#include "support/TestSupport.h"

#include <platform/SystemOpener.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace signin {

// The build settings that point the sign-in kit at the demo shop's sign-in service (paths
// are taken on the shop address), with the client the service knows.
inline QJsonObject demoShopSettings()
{
    return QJsonObject{{"SIGNIN_CLIENT_ID", "demo-client-id.apps.example"},
                       {"SIGNIN_AUTHORIZATION_URL", "/oauth/authorize"},
                       {"SIGNIN_TOKEN_URL", "/oauth/token"}};
}

struct Page
{
    bool received = false;
    int status = 0;
    QUrl location; // of a redirect that was not followed
    QByteArray body;
};

// A GET as a browser sends it; redirects are followed unless told otherwise.
inline Page browse(const QUrl &url, bool followRedirects = true)
{
    // The application's own: it goes with the application, before the statics do.
    static QNetworkAccessManager *browser = new QNetworkAccessManager(qApp);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                         : QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = browser->get(request);
    testsupport::waitUntil([&] { return !reply || reply->isFinished(); });
    Page page;
    if (!reply)
        return page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.received = page.status != 0;
    page.location = reply->header(QNetworkRequest::LocationHeader).toUrl();
    page.body = reply->readAll();
    reply->deleteLater();
    return page;
}

// The provider page the kit opened last (empty when none).
inline QUrl openedPage(const platform::OpenedAddressRecorder &opened)
{
    return opened.entries().empty() ? QUrl() : opened.entries().back().url;
}

// Signs in on the page the kit opened: with an account of the service picked by e-mail, or
// its first account.
inline Page signInOnOpenedPage(const platform::OpenedAddressRecorder &opened,
                               const QString &accountEmail = {})
{
    QUrl page = openedPage(opened);
    if (!accountEmail.isEmpty()) {
        QUrlQuery query(page);
        query.addQueryItem(QStringLiteral("login_hint"), accountEmail);
        page.setQuery(query);
    }
    return browse(page);
}

} // namespace signin
