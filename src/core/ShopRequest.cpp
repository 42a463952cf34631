/*
 * Builds, sends and answers shop requests. The factory functions and chained setters fill a
 * ShopRequest; send() copies what the answer needs into a shared Pending and hands transmit() a
 * callback. When platform::Http calls back, the callback drops the result if a newer request of
 * the same lane was sent. Otherwise it sorts the response into no reply, a failing status or a
 * body that check() rejects, or fills a ShopReply. deliver() drops the result if the receiver has
 * since been destroyed, shows the failure snackbar unless the request is quiet, and calls at most
 * one of the two callbacks. A RequestLane shares a counter and a busy flag with every request sent
 * through it.
 */
#include "ShopRequest.h"

#include "Json.h"
#include "Toasts.h"
#include "UserSetting.h"

#include <platform/Http.h>
#include <platform/Log.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QObject>
#include <QStringDecoder>

using platform::Log;

// ---- ReplyKind ----

ReplyKind::ReplyKind(Shape shape, QStringList members, QStringList listMembers)
    : m_shape(shape)
    , m_members(std::move(members))
    , m_listMembers(std::move(listMembers))
{
}

// Members must be present and not null; list members are slash-separated paths that check() walks
// separately.
ReplyKind ReplyKind::object(QStringList members, QStringList listMembers)
{
    return ReplyKind(Shape::Object, std::move(members), std::move(listMembers));
}

ReplyKind ReplyKind::list()
{
    return ReplyKind(Shape::List);
}

ReplyKind ReplyKind::objectOrList()
{
    return ReplyKind(Shape::ObjectOrList);
}

ReplyKind ReplyKind::number()
{
    return ReplyKind(Shape::Number);
}

ReplyKind ReplyKind::text()
{
    return ReplyKind(Shape::Text);
}

ReplyKind ReplyKind::anything()
{
    return ReplyKind(Shape::Anything);
}

// ---- ShopFailure ----

QString ShopFailure::message() const
{
    switch (reason) {
    case Reason::NoConnection:
        return NoConnectionText;
    case Reason::ServerError:
        return ServerErrorText;
    case Reason::WrongKind:
        return WrongKindText;
    case Reason::Untrusted:
        return UntrustedText;
    }
    // Reached only for a reason value outside the enum; it reads as a lost connection.
    return NoConnectionText;
}

// ---- RequestLane ----

RequestLane::RequestLane()
    : m_state(std::make_shared<State>())
{
}

void RequestLane::cancel()
{
    // Moving newest past every ticket already handed out makes stillNewest drop each of their
    // replies.
    ++m_state->newest;
    // busy() turns false at once, without waiting for those replies.
    m_state->inFlight = false;
}

bool RequestLane::busy() const
{
    return m_state->inFlight;
}

// ---- ShopRequest ----

namespace {

std::optional<QString> utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A plain fromUtf8 would substitute replacement characters without complaint; the error flag
    // is what lets check() reject such bytes.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The start of a reply for the log: enough to tell an error page from a cut-off text.
QString excerpt(const QByteArray &bytes)
{
    // Sixty bytes are cut off before decoding, then runs of whitespace collapse, so a line break
    // in an HTML page does not split the log line.
    constexpr int Shown = 60;
    QString text = QString::fromUtf8(bytes.left(Shown)).simplified();
    // The ellipsis marks only a reply that was longer than the excerpt.
    if (bytes.size() > Shown)
        text += QStringLiteral("…");
    return text;
}

} // namespace

ShopRequest::Checked ShopRequest::check(const ReplyKind &kind, const QByteArray &bytes)
{
    using Shape = ReplyKind::Shape;
    Checked result;
    // Anything accepts the bytes unread: they are not decoded, an empty body is allowed, and json
    // stays undefined.
    if (kind.shape() == Shape::Anything) {
        result.ok = true;
        return result;
    }
    const std::optional<QString> text = utf8(bytes);
    if (!text) {
        result.why = QStringLiteral("not UTF-8 text");
        return result;
    }
    // A body made only of blanks or line breaks counts as empty for every kind except Anything.
    if (text->trimmed().isEmpty()) {
        result.why = QStringLiteral("an empty reply");
        return result;
    }
    if (kind.shape() == Shape::Text) {
        result.ok = true;
        return result;
    }
    if (kind.shape() == Shape::Number) {
        const std::optional<json::NumberReply> number = json::numberReply(*text);
        if (!number) {
            result.why = QStringLiteral("not a number: \"%1\"").arg(excerpt(bytes));
            return result;
        }
        result.ok = true;
        // A quoted number stays a JSON string of its digits; a bare one becomes a double, so 12
        // arrives as the number 12.
        result.json =
            number->quoted ? QJsonValue(number->digits) : QJsonValue(number->digits.toDouble());
        return result;
    }
    // JSON is parsed from the raw bytes; the decoded text above only served the UTF-8 and
    // emptiness checks.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A parse failure leaves a null document; the parser's message and the excerpt go to the log.
    if (document.isNull()) {
        result.why =
            QStringLiteral("not JSON (%1): \"%2\"").arg(error.errorString(), excerpt(bytes));
        return result;
    }
    if (kind.shape() == Shape::List && !document.isArray()) {
        result.why = QStringLiteral("an object where a list was expected");
        return result;
    }
    if (kind.shape() == Shape::Object && !document.isObject()) {
        result.why = QStringLiteral("a list where an object was expected");
        return result;
    }
    // ObjectOrList passes both tests above and lands in whichever branch fits the document.
    if (document.isObject()) {
        const QJsonObject object = document.object();
        for (const QString &member : kind.members()) {
            const QJsonValue value = object.value(member);
            // A member present as null fails just as a missing one does.
            if (value.isUndefined() || value.isNull()) {
                result.why = QStringLiteral("an object without \"%1\"").arg(member);
                return result;
            }
        }
        for (const QString &path : kind.listMembers()) {
            // Each path step goes down one object level. A step through anything that is not an
            // object gives an undefined value, so for "out/orders" an "out" that is a list fails
            // the test.
            QJsonValue value = object;
            for (const QString &step : path.split(u'/'))
                value = value.isObject() ? value.toObject().value(step) : QJsonValue();
            if (!value.isArray()) {
                result.why = QStringLiteral("an object whose \"%1\" is no list").arg(path);
                return result;
            }
        }
        result.json = object;
    } else {
        result.json = document.array();
    }
    result.ok = true;
    return result;
}

ShopRequest::ShopRequest(QObject *receiver, std::shared_ptr<QObject> owned, const QString &url,
                         bool post, const QString &body)
    : m_receiver(receiver)
    , m_owned(std::move(owned))
    , m_url(url)
    , m_post(post)
    , m_body(body)
{
}

ShopRequest ShopRequest::get(QObject *receiver, const QString &url)
{
    // A plain receiver is watched only through a QPointer; nothing keeps it alive.
    return ShopRequest(receiver, nullptr, url, false, QString());
}

ShopRequest ShopRequest::post(QObject *receiver, const QString &url, const QString &body)
{
    return ShopRequest(receiver, nullptr, url, true, body);
}

ShopRequest ShopRequest::get(std::shared_ptr<QObject> receiver, const QString &url)
{
    // The raw pointer is read before the move, because the move leaves receiver empty.
    QObject *raw = receiver.get();
    return ShopRequest(raw, std::move(receiver), url, false, QString());
}

ShopRequest ShopRequest::post(std::shared_ptr<QObject> receiver, const QString &url,
                              const QString &body)
{
    QObject *raw = receiver.get();
    return ShopRequest(raw, std::move(receiver), url, true, body);
}

ShopRequest &ShopRequest::expect(ReplyKind kind)
{
    m_kind = std::move(kind);
    return *this;
}

ShopRequest &ShopRequest::newestOnly(RequestLane &lane)
{
    // The request shares the lane's state, so the counter it bumps in send() is the one the lane
    // and its other requests see.
    m_lane = lane.m_state;
    return *this;
}

ShopRequest &ShopRequest::credentials(const Credentials &credentials)
{
    // The header value is "Basic " followed by the Base64 of user:password in UTF-8.
    m_authorization =
        "Basic " + (credentials.user + u':' + credentials.password).toUtf8().toBase64();
    return *this;
}

ShopRequest &ShopRequest::asCustomer()
{
    const UserSetting user;
    // Without a login no header is added, and the request goes out anonymous.
    if (user.hasLogin())
        credentials({user.getUsername(), user.getPassword()});
    return *this;
}

ShopRequest &ShopRequest::quiet()
{
    m_quiet = true;
    return *this;
}

void ShopRequest::showFailure(const ShopFailure &failure)
{
    switch (failure.reason) {
    case ShopFailure::Reason::NoConnection:
        // Also for a POST: a request that got no reply has no status code to show.
        Toasts::showSnackbar(ShopFailure::NoConnectionSnackbarText,
                             QStringLiteral("اتصال به اینترنت را چک کنید"));
        break;
    case ShopFailure::Reason::ServerError:
        // The snackbar title carries the status, so a 503 shows as کد:503.
        Toasts::showSnackbar(QStringLiteral("کد:%1").arg(failure.status),
                             QStringLiteral("خطا در اتصال به سرور"));
        break;
    case ShopFailure::Reason::WrongKind:
        Toasts::showSnackbar(ShopFailure::WrongKindText, QStringLiteral("خطا در اتصال به سرور"));
        break;
    case ShopFailure::Reason::Untrusted:
        Toasts::showSnackbar(ShopFailure::UntrustedText, QStringLiteral("اتصال امن برقرار نشد"));
        break;
    }
}

// What the transfer carries back: everything but the request's own address travels in the
// callback, so that the request object itself (a temporary) can go.
struct ShopRequest::Pending
{
    // A QPointer, so a receiver destroyed while the request is on the wire reads as null in
    // deliver().
    QPointer<QObject> receiver;
    // Keeps a keepAlive store alive until the callback has run.
    std::shared_ptr<QObject> owned;
    QString url;
    bool post;
    ReplyKind kind;
    // Weak, so a pending reply never keeps a lane's state alive once the lane is gone.
    std::weak_ptr<RequestLane::State> lane;
    // Zero when the request was sent without a lane.
    quint64 ticket;
    bool quiet;
    Done done;
    Failed failed;
};

bool ShopRequest::stillNewest(const Pending &pending)
{
    // Tickets start at 1, so 0 can only mean a request without a lane, and such a request always
    // counts.
    if (pending.ticket == 0)
        return true;
    const std::shared_ptr<RequestLane::State> lane = pending.lane.lock();
    // The state is gone only once the lane, and any unsent request that copied it, has been
    // destroyed.
    if (!lane) {
        Log::write(
            QStringLiteral("The result of %1 was dropped: its receiver is gone").arg(pending.url));
        return false;
    }
    // For example, two sends through one lane take tickets 1 and 2. When the first reply arrives,
    // newest is 2 and that reply is dropped; the second reply clears inFlight.
    if (lane->newest != pending.ticket) {
        Log::write(QStringLiteral("The reply of %1 was dropped: a newer request replaced it")
                       .arg(pending.url));
        return false;
    }
    lane->inFlight = false;
    return true;
}

void ShopRequest::deliver(const Pending &pending, bool hadReceiver,
                          const std::optional<ShopFailure> &failure, const ShopReply &reply)
{
    // A request created with a null receiver never had one and is answered regardless; only a
    // receiver that existed at send and has since been destroyed stops delivery.
    if (hadReceiver && !pending.receiver) {
        Log::write(
            QStringLiteral("The result of %1 was dropped: its receiver is gone").arg(pending.url));
        return;
    }
    if (failure) {
        // quiet only suppresses the snackbar; the failure callback still runs.
        if (!pending.quiet)
            showFailure(*failure);
        if (pending.failed)
            pending.failed(*failure);
    } else if (pending.done) {
        pending.done(reply);
    }
}

void ShopRequest::transmit(std::function<void(const platform::HttpResponse &)> finished) const
{
    platform::Http::Headers headers;
    // Without credentials no Authorization header is sent at all.
    if (!m_authorization.isEmpty())
        headers.append({QByteArrayLiteral("Authorization"), m_authorization});
    if (m_post) {
        Log::write(QStringLiteral("Request-POST-URL = %1").arg(m_url));
        Log::write(
            QStringLiteral("Request-POST-Parms = (%1 characters, not logged)").arg(m_body.size()));
        // The body goes out as UTF-8 bytes.
        platform::Http::post(m_url, m_body.toUtf8(), std::move(finished), headers);
    } else {
        Log::write(QStringLiteral("Request-GET-URL = %1").arg(m_url));
        platform::Http::get(m_url, std::move(finished), headers);
    }
}

void ShopRequest::send(Done done, Failed failed)
{
    quint64 ticket = 0;
    if (m_lane) {
        // Pre-increment: the first request of a fresh lane gets ticket 1, and from now on any
        // reply holding an older ticket is dropped.
        ticket = ++m_lane->newest;
        m_lane->inFlight = true;
    }

    // m_lane is narrowed to the weak pointer here; the ticket and the lane travel together so that
    // stillNewest can compare them.
    auto pending =
        std::make_shared<Pending>(Pending{m_receiver, m_owned, m_url, m_post, m_kind, m_lane,
                                          ticket, m_quiet, std::move(done), std::move(failed)});
    // Recorded now, because m_receiver dies with this object; deliver() compares it with the
    // QPointer's state when the reply comes.
    const bool hadReceiver = !m_receiver.isNull();

    auto finished = [pending, hadReceiver](const platform::HttpResponse &r) {
        // The owned store moves into a local, so it lives through this whole callback, delivery
        // included, and is released when the callback returns, even for a dropped reply.
        const std::shared_ptr<QObject> keep = std::move(pending->owned);
        if (!stillNewest(*pending))
            return;

        std::optional<ShopFailure> failure;
        ShopReply reply;
        // No response at all: the status is 0, and mayHaveArrived is taken as the platform layer
        // reports it.
        if (!r.received) {
            Log::write(QStringLiteral("Response is Nil"));
            failure = ShopFailure{r.untrusted ? ShopFailure::Reason::Untrusted
                                              : ShopFailure::Reason::NoConnection,
                                  0, r.mayHaveArrived};
        } else if (r.status >= 500 || (pending->post && r.status != 200)) {
            // Any 5xx status fails. A POST also fails on any status other than 200, so a POST
            // answered 201 fails, while a GET answered 404 still goes on to check().
            Log::write(QStringLiteral("The reply of %1 failed with status %2")
                           .arg(pending->url)
                           .arg(r.status));
            // A status arrived, so the request did reach the shop.
            failure = ShopFailure{ShopFailure::Reason::ServerError, r.status, true};
        } else {
            // The body is checked against the expected kind whatever the status, so a 404 page
            // sent to a request that expects an object fails as WrongKind.
            const Checked checked = check(pending->kind, r.body);
            if (!checked.ok) {
                Log::write(QStringLiteral("The reply of %1 (status %2, %3 bytes) is %4")
                               .arg(pending->url)
                               .arg(r.status)
                               .arg(r.body.size())
                               .arg(checked.why));
                failure = ShopFailure{ShopFailure::Reason::WrongKind, r.status, true};
            } else {
                reply.status = r.status;
                reply.bytes = r.body;
                // text decodes the bytes again, leniently; for an Anything reply that is not UTF-8
                // it may hold replacement characters.
                reply.text = QString::fromUtf8(r.body);
                // json is undefined for Text and Anything, because check() leaves it that way.
                reply.json = checked.json;
            }
        }

        deliver(*pending, hadReceiver, failure, reply);
    };
    transmit(std::move(finished));
}
