/*
 * Bridges ShopRequest callbacks to a GetDataDelegate. Each send counts one pending transfer, and
 * both callbacks capture a shared pointer to this object so it survives until its reply. When a
 * result arrives, the callbacks look the delegate up again and then lower the count. A delegate
 * given as a shared pointer is held only until that count reaches zero, while a plain one is
 * checked through its life token.
 */
#include "GetData.h"

#include <platform/Log.h>

#include <QObject>
#include <QStringDecoder>

namespace {

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    // Invalid bytes set hasError, so the result is no text at all rather than text with
    // replacement characters.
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
    // Dropped first, so that setting a plain pointer also releases an earlier owned delegate.
    m_ownedDelegate.reset();
    m_delegate = delegate;
    m_delegateLife = delegate ? delegate->lifeToken() : std::weak_ptr<void>();
}

void GetData::setGdata_delegate(std::shared_ptr<GetDataDelegate> delegate)
{
    setGdata_delegate(delegate.get());
    // Stored after the plain overload has run, because that overload resets it.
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
    m_url = url;
    send(ShopRequest::get(nullptr, url));
}

void GetData::get(const QString &url, const Credentials &credentials)
{
    m_url = url;
    send(std::move(ShopRequest::get(nullptr, url).credentials(credentials)));
}

void GetData::getByPost(const QString &url, const QString &parms)
{
    m_url = url;
    send(ShopRequest::post(nullptr, url, parms));
}

void GetData::send(ShopRequest request)
{
    ++m_pending;
    // Captured now, because m_url changes if this object issues another request before the reply.
    const QString url = m_url;
    request.send(
        [self = shared_from_this(), url](const ShopReply &reply) {
            if (GetDataDelegate *d = self->liveDelegate(url))
                d->onCompleteData(reply.bytes, utf8Text(reply.bytes));
            self->finishOne();
        },
        [self = shared_from_this(), url](const ShopFailure &) {
            if (GetDataDelegate *d = self->liveDelegate(url))
                d->onError(-1);
            self->finishOne();
        });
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
    ShopRequest::showFailure(status == 0
                                 ? ShopFailure{ShopFailure::Reason::NoConnection, 0}
                                 : ShopFailure{ShopFailure::Reason::ServerError, int(status)});
}
