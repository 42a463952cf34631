#pragma once

#include "ShopRequest.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The request object under its old name, for code written against a delegate: receives the
// results of a GetData. Both operations are optional: the defaults do nothing. Results arrive
// on the main thread. New code asks the shop through ShopRequest, which GetData forwards to.
class GetDataDelegate
{
public:
    GetDataDelegate() = default;
    GetDataDelegate(const GetDataDelegate &) = delete;
    GetDataDelegate &operator=(const GetDataDelegate &) = delete;
    virtual ~GetDataDelegate() = default;

    // The reply arrived: its bytes and their UTF-8 text (none when they are not valid UTF-8).
    virtual void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data)
    {
        Q_UNUSED(data)
        Q_UNUSED(str_data)
    }
    // The request failed; the code is always -1.
    virtual void onError(int code) { Q_UNUSED(code) }

    // Expires when the delegate is destroyed, so that a reply never reaches a delegate that is
    // gone.
    [[nodiscard]] std::weak_ptr<void> lifeToken() const { return m_life; }

private:
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

// Sends GETs and POSTs through ShopRequest (any kind of reply; failures as ShopRequest has
// them) and reports each result to its delegate. Create it with create(); a transfer in flight
// keeps its request object alive, and a delegate given as a shared pointer is kept alive until
// its pending results have been delivered. A delegate given as a plain pointer is not kept
// alive and hears nothing once it is gone.
class GetData final : public std::enable_shared_from_this<GetData>
{
public:
    using Credentials = ShopRequest::Credentials;

    static std::shared_ptr<GetData> create();

    void setGdata_delegate(GetDataDelegate *delegate);
    void setGdata_delegate(std::shared_ptr<GetDataDelegate> delegate);

    void get(const QString &url);
    // GET with the credentials as HTTP Basic authorization (never logged).
    void get(const QString &url, const Credentials &credentials);
    void getByPost(const QString &url, const QString &parms);

    // The address last issued on this object.
    [[nodiscard]] QString URL() const { return m_url; }

    // The POST failure snackbar.
    static void showError(qint64 status);

private:
    GetData() = default;
    void send(ShopRequest request);
    // The delegate, unless there is none or it is gone (a result for a gone one is logged).
    GetDataDelegate *liveDelegate(const QString &url) const;
    void finishOne();

    QString m_url;
    GetDataDelegate *m_delegate = nullptr;
    std::weak_ptr<void> m_delegateLife;
    std::shared_ptr<GetDataDelegate> m_ownedDelegate;
    int m_pending = 0;
};
