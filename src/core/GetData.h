#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Receives the results of a GetData request object. Both operations are optional: the defaults
// do nothing. Results arrive on the main thread.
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

// The request object: sends GETs and POSTs and reports each result to its delegate.
// Create it with create(); a transfer in flight keeps its request object alive, and a delegate
// given as a shared pointer is kept alive until its pending results have been delivered, so a
// store object made for one request still hears its reply. A delegate given as a plain pointer
// (a screen) is not kept alive and hears nothing once it is gone; the log says when a result
// found its receiver gone.
class GetData final : public std::enable_shared_from_this<GetData>
{
public:
    static std::shared_ptr<GetData> create();

    void setGdata_delegate(GetDataDelegate *delegate);
    void setGdata_delegate(std::shared_ptr<GetDataDelegate> delegate);

    // GET: only a missing reply is a failure; the HTTP status is not examined.
    void get(const QString &url);
    // A user name and password for the shop's REST paths that answer only their owner.
    struct Credentials
    {
        QString user;
        QString password;
    };
    // GET with the credentials as HTTP Basic authorization (never logged).
    void get(const QString &url, const Credentials &credentials);
    // How a POST body is written to the log: whole, or only its length (a body that holds an
    // order, a password or a customer's address).
    enum class BodyLog { Whole, LengthOnly };
    // POST: anything but a reply with status 200 is a failure.
    void getByPost(const QString &url, const QString &parms, BodyLog bodyLog = BodyLog::Whole);

    // The address last issued on this object.
    [[nodiscard]] QString URL() const { return m_url; }

    // The POST failure snackbar.
    static void showError(qint64 status);
    // The GET failure snackbar.
    static void showConnectionError();

private:
    GetData() = default;
    void sendGet(const QString &url, const QByteArray &authorization);
    // The delegate, unless there is none or it is gone (a result for a gone one is logged).
    GetDataDelegate *liveDelegate(const QString &url) const;
    void deliverReply(const QString &url, const QByteArray &bytes);
    void deliverError(const QString &url);
    void finishOne();

    QString m_url;
    GetDataDelegate *m_delegate = nullptr;
    std::weak_ptr<void> m_delegateLife;
    std::shared_ptr<GetDataDelegate> m_ownedDelegate;
    int m_pending = 0;
};
