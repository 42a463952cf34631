#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;
namespace platform {
struct HttpResponse;
} // namespace platform

// The one way to ask the shop. Every screen, block and store sends its requests through it:
//
//   ShopRequest::get(this, LInkMaker().getCats())
//       .expect(ReplyKind::object({QStringLiteral("product_categories")}))
//       .newestOnly(m_catsLane)
//       .send([this](const ShopReply &reply) { show(reply.json); },
//             [this](const ShopFailure &failure) { m_state->failed(failure, [this] { load(); });
//             });
//
// - The result goes to the object that asked (the receiver), and never once it is gone. A store
//   that nobody holds passes itself as a shared pointer with keepAlive() and still hears it.
// - The caller says what kind of reply it expects. A reply of another kind (an HTML page, a
//   cut-off or empty text, another JSON shape) is a failure exactly like a lost connection: the
//   snackbar is shown, the reason is logged and the failure callback runs.
// - A server error (status 500 and above), and for a POST any status but 2xx, is a failure too.
// - "Newest only": requests sent through one RequestLane replace each other; the reply of an
//   earlier one is dropped (with a log line) when a later one has been sent.
// - Bodies are logged by their length only; addresses are logged masked (platform::Log).
// Results arrive on the main thread, each request's exactly once (or never when dropped).

// What a request expects back.
class ReplyKind final
{
public:
    enum class Shape {
        Object,       // a JSON object, with the named members present and not null, and the
                      // named list members lists
        List,         // a JSON list
        ObjectOrList, // either
        Number,       // a decimal number, bare or as a JSON string ("12500", "\"12500.5\"", 12)
        Text,         // any non-empty UTF-8 text (a page, a message)
        Anything,     // whatever arrives, an empty body too
    };

    // A list member is named by its path: "products", or "out/orders" for a member of a member.
    [[nodiscard]] static ReplyKind object(QStringList members = {}, QStringList listMembers = {});
    [[nodiscard]] static ReplyKind list();
    [[nodiscard]] static ReplyKind objectOrList();
    [[nodiscard]] static ReplyKind number();
    [[nodiscard]] static ReplyKind text();
    [[nodiscard]] static ReplyKind anything();

    [[nodiscard]] Shape shape() const { return m_shape; }
    [[nodiscard]] const QStringList &members() const { return m_members; }
    [[nodiscard]] const QStringList &listMembers() const { return m_listMembers; }

private:
    ReplyKind(Shape shape, QStringList members = {}, QStringList listMembers = {});

    Shape m_shape;
    QStringList m_members;
    QStringList m_listMembers;
};

// A reply of the kind asked for.
struct ShopReply
{
    int status = 0;
    QByteArray bytes;
    QString text; // the bytes as UTF-8
    // The parsed reply: the object or list (Object, List, ObjectOrList); for Number the number
    // as the shop wrote it (a JSON number, or a text of digits that json::toInt64 and
    // json::toDouble read); undefined for Text and Anything.
    QJsonValue json{QJsonValue::Undefined};
};

// Why a request failed.
struct ShopFailure
{
    enum class Reason {
        NoConnection, // no reply: no network, a time-out, a dropped connection, a bad address
        ServerError,  // a reply with a failing status
        WrongKind,    // a reply of another kind than the one asked for
        Untrusted,    // no reply: the shop's certificate was not trusted
    };
    Reason reason = Reason::NoConnection;
    int status = 0; // the HTTP status, 0 without a reply
    // The request may have reached the shop: any reply, or a connection lost after it was made
    // (platform::HttpResponse::mayHaveArrived). A POST may then have been carried out.
    bool mayHaveArrived = false;

    // The reason in plain Persian, for the customer.
    [[nodiscard]] QString message() const;

    static inline const QString NoConnectionText = QStringLiteral("ارتباط با فروشگاه برقرار نشد");
    // The request failure notice's own words for a request that got no reply.
    static inline const QString NoConnectionSnackbarText = QStringLiteral("خطای اتصال");
    static inline const QString ServerErrorText =
        QStringLiteral("فروشگاه در این لحظه پاسخ نمی‌دهد");
    static inline const QString WrongKindText = QStringLiteral("پاسخ فروشگاه خوانا نبود");
    static inline const QString UntrustedText = QStringLiteral("گواهی امنیتی فروشگاه معتبر نیست");
};

// A line of requests of which only the newest counts (a sort, a filter, a search, the next page,
// a coupon, shipping rates): sending a request through the lane drops the replies of those sent
// through it before. Keep one as a member for each such line.
class RequestLane final
{
public:
    RequestLane();
    // Drops the reply of whatever is in flight on this lane.
    void cancel();
    // True while the newest request of this lane has not been answered.
    [[nodiscard]] bool busy() const;

private:
    friend class ShopRequest;
    struct State
    {
        quint64 newest = 0;
        bool inFlight = false;
    };
    std::shared_ptr<State> m_state;
};

class ShopRequest final
{
public:
    using Done = std::function<void(const ShopReply &reply)>;
    using Failed = std::function<void(const ShopFailure &failure)>;

    struct Credentials
    {
        QString user;
        QString password;
    };

    // A request on behalf of the receiver (a screen, a block, a store: any QObject); nothing is
    // sent until send().
    [[nodiscard]] static ShopRequest get(QObject *receiver, const QString &url);
    [[nodiscard]] static ShopRequest post(QObject *receiver, const QString &url,
                                          const QString &body);
    // For a store that lives only for its request: the request holds it until it has been
    // answered.
    [[nodiscard]] static ShopRequest get(std::shared_ptr<QObject> receiver, const QString &url);
    [[nodiscard]] static ShopRequest post(std::shared_ptr<QObject> receiver, const QString &url,
                                          const QString &body);

    // The kind of reply expected (default: anything).
    ShopRequest &expect(ReplyKind kind);
    // Only the newest request of the lane is answered.
    ShopRequest &newestOnly(RequestLane &lane);
    // HTTP Basic credentials (the shop's paths that answer only their owner). Never logged.
    ShopRequest &credentials(const Credentials &credentials);
    // The logged-in customer's credentials, when somebody is logged in (reads of the
    // customer's own data: orders, wallet).
    ShopRequest &asCustomer();
    // No failure snackbar: the caller tells the customer what happened itself, in one notice.
    ShopRequest &quiet();
    // Sends it. Exactly one of the two runs (neither when the receiver is gone or a newer
    // request of the lane was sent), on the main thread, never before send() returns.
    void send(Done done, Failed failed = {});

    // The failure snackbar, as every failed request shows it.
    static void showFailure(const ShopFailure &failure);

    // Checks a reply against a kind: the parsed reply, or the reason it is not of that kind.
    struct Checked
    {
        bool ok = false;
        QJsonValue json{QJsonValue::Undefined};
        QString why; // for the log
    };
    [[nodiscard]] static Checked check(const ReplyKind &kind, const QByteArray &bytes);

private:
    ShopRequest(QObject *receiver, std::shared_ptr<QObject> owned, const QString &url, bool post,
                const QString &body);

    // A request on its way (ShopRequest.cpp).
    struct Pending;
    // Whether its reply still counts: no newer request of its lane was sent. Ends the lane's
    // wait when it does.
    static bool stillNewest(const Pending &pending);
    // Hands the result to the caller, unless the receiver it was sent for is gone.
    static void deliver(const Pending &pending, bool hadReceiver,
                        const std::optional<ShopFailure> &failure, const ShopReply &reply);
    // Puts the request on the wire; finished runs with whatever came back.
    void transmit(std::function<void(const platform::HttpResponse &)> finished) const;

    QPointer<QObject> m_receiver;
    std::shared_ptr<QObject> m_owned;
    QString m_url;
    bool m_post = false;
    QString m_body;
    ReplyKind m_kind = ReplyKind::anything();
    std::shared_ptr<RequestLane::State> m_lane;
    QByteArray m_authorization;
    bool m_quiet = false;
};
