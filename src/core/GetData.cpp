#include "GetData.h"

#include <platform/Http.h>
#include <platform/Log.h>
#include <platform/Snackbar.h>

#include <QStringDecoder>

namespace {

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::shared_ptr<GetData> GetData::create()
{
    return std::shared_ptr<GetData>(new GetData());
}

void GetData::setGdata_delegate(GetDataDelegate *delegate)
{
    m_ownedDelegate.reset();
    m_delegate = delegate;
    m_delegateLife = delegate ? delegate->lifeToken() : std::weak_ptr<void>();
}

void GetData::setGdata_delegate(std::shared_ptr<GetDataDelegate> delegate)
{
    setGdata_delegate(delegate.get());
    m_ownedDelegate = std::move(delegate);
}

GetDataDelegate *GetData::liveDelegate(const QString &url) const
{
    if (!m_delegate)
        return nullptr;
    if (m_delegateLife.expired()) {
        platform::Log::write(
            QStringLiteral("The result of %1 was dropped: its receiver is gone").arg(url));
        return nullptr;
    }
    return m_delegate;
}

void GetData::get(const QString &url)
{
    sendGet(url, {});
}

void GetData::get(const QString &url, const Credentials &credentials)
{
    sendGet(url, "Basic " + (credentials.user + u':' + credentials.password).toUtf8().toBase64());
}

void GetData::sendGet(const QString &url, const QByteArray &authorization)
{
    m_url = url;
    ++m_pending;
    platform::Log::write(QStringLiteral("Request-GET-URL = %1").arg(url));
    platform::Http::Headers headers;
    if (!authorization.isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), authorization});
    platform::Http::get(
        url,
        [self = shared_from_this(), url](const platform::HttpResponse &r) {
            if (r.received) {
                self->deliverReply(url, r.body);
            } else {
                platform::Log::write(QStringLiteral("Response is Nil"));
                showConnectionError();
                self->deliverError(url);
            }
            self->finishOne();
        },
        headers);
}

void GetData::getByPost(const QString &url, const QString &parms, BodyLog bodyLog)
{
    platform::Log::write(QStringLiteral("Request-POST-URL = %1").arg(url));
    if (bodyLog == BodyLog::Whole) {
        platform::Log::write(QStringLiteral("Request-POST-Parms = %1").arg(parms));
    } else {
        platform::Log::write(
            QStringLiteral("Request-POST-Parms = (%1 characters, not logged)").arg(parms.size()));
    }
    m_url = url;
    ++m_pending;
    platform::Http::post(url, parms.toUtf8(),
                         [self = shared_from_this(), url](const platform::HttpResponse &r) {
                             if (r.received && r.status == 200) {
                                 self->deliverReply(url, r.body);
                             } else {
                                 platform::Log::write(QStringLiteral("Response is Nil"));
                                 showError(r.received ? r.status : 0);
                                 self->deliverError(url);
                             }
                             self->finishOne();
                         });
}

void GetData::deliverReply(const QString &url, const QByteArray &bytes)
{
    if (GetDataDelegate *d = liveDelegate(url))
        d->onCompleteData(bytes, utf8Text(bytes));
}

void GetData::deliverError(const QString &url)
{
    if (GetDataDelegate *d = liveDelegate(url))
        d->onError(-1);
}

void GetData::finishOne()
{
    // Once every pending result has been delivered, an owned delegate is let go: a store
    // object and its request object must not keep each other alive for ever.
    if (--m_pending == 0)
        m_ownedDelegate.reset();
}

void GetData::showError(qint64 status)
{
    platform::Snackbar::show(QStringLiteral("کد:%1").arg(status),
                             QStringLiteral("خطا در اتصال به سرور"), QColor(Qt::red));
}

void GetData::showConnectionError()
{
    platform::Snackbar::show(QStringLiteral("خطای اتصال"),
                             QStringLiteral("اتصال به اینترنت را چک کنید"), QColor(Qt::red));
}
