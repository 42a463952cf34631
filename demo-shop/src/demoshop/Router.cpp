/*
 * Builds the handlers' view of a request and routes it. makeShopRequest splits the raw target into
 * path and query, decodes both and the form body, and picks the endpoint name. Router::dispatch
 * looks that name up among the exact endpoints first, then among the prefixes, which are kept
 * sorted longest first, and otherwise answers 404. The Reply factories give JSON, error and other
 * content replies.
 */
#include "Router.h"

#include <QJsonObject>

#include <algorithm>
#include <cctype>

namespace demoshop {

namespace {

bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    // The four-iterator std::equal returns false on a length difference. Bytes go through unsigned
    // char because tolower of a negative char is undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::string ShopRequest::header(const std::string &name) const
{
    // Headers are searched in arrival order, so of a repeated header the first value wins.
    for (const auto &[key, value] : headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return {};
}

std::string ShopRequest::argument(std::string_view key) const
{
    if (auto value = form.find(key))
        return *value;
    return query.value(key);
}

bool ShopRequest::hasArgument(std::string_view key) const
{
    return form.has(key) || query.has(key);
}

QJsonDocument ShopRequest::jsonArgument() const
{
    // A missing "in" gives the empty text, which parses to a null document.
    const std::string in = argument("in");
    return QJsonDocument::fromJson(QByteArray::fromStdString(in));
}

ShopRequest makeShopRequest(std::string method, std::string target,
                            std::vector<std::pair<std::string, std::string>> headers,
                            std::string body)
{
    ShopRequest request;
    request.method = std::move(method);
    request.target = std::move(target);
    request.headers = std::move(headers);
    request.body = std::move(body);

    std::string_view rest = request.target;
    // An absolute target ("http://host:port/path?query") names the path after the host.
    if (const auto scheme = rest.find("://");
        scheme != std::string_view::npos && scheme < rest.find_first_of("/?")) {
        const auto pathAt = rest.find_first_of("/?", scheme + 3);
        rest = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
    }
    const auto queryAt = rest.find('?');
    // The split happens before decoding, so a "%3F" in the path decodes to a "?" that stays in the
    // path.
    request.path = percentDecode(rest.substr(0, queryAt), false);
    if (request.path.empty())
        request.path.assign(1, '/'); // (GCC 12 warns falsely on assigning a literal here)
    if (queryAt != std::string_view::npos)
        request.query = FormData::parse(rest.substr(queryAt + 1));
    // rfind at 0 is a starts-with test. A missing Content-Type gives the empty text, so such a
    // body is still parsed as form data.
    if (request.header("Content-Type").rfind("multipart/", 0) != 0)
        request.form = FormData::parse(request.body);

    // At the site root the first query key names the endpoint: "/index.php?GET_setting&x=1" goes
    // to "GET_setting". A root with no query, and any other path, is its own endpoint.
    const bool siteRoot = request.path == "/" || request.path == "/index.php";
    request.endpoint =
        siteRoot && !request.query.empty() ? request.query.firstKey() : request.path;
    return request;
}

Reply Reply::json(std::string body, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::json(const QJsonDocument &document, int status)
{
    return json(document.toJson(QJsonDocument::Compact).toStdString(), status);
}

Reply Reply::error(int status, const std::string &message)
{
    QJsonObject object;
    object.insert(QStringLiteral("error"), QString::fromStdString(message));
    return json(QJsonDocument(object), status);
}

Reply Reply::content(std::string body, std::string contentType)
{
    Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

bool Reply::isText() const
{
    // A starts-with test, so "text/html; charset=utf-8" counts as text.
    return contentType.rfind("text/", 0) == 0 || contentType.rfind("application/json", 0) == 0;
}

void Router::add(const std::string &endpoint, Handler handler)
{
    // Adding an endpoint again replaces its handler.
    m_exact[endpoint] = std::move(handler);
}

void Router::addPrefix(const std::string &prefix, Handler handler)
{
    m_prefixes.emplace_back(prefix, std::move(handler));
    // The longest prefix wins.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

Reply Router::dispatch(const ShopRequest &request) const
{
    // An exact endpoint wins over any prefix.
    if (auto it = m_exact.find(request.endpoint); it != m_exact.end())
        return it->second(request);
    for (const auto &[prefix, handler] : m_prefixes) {
        if (request.endpoint.rfind(prefix, 0) == 0)
            return handler(request);
    }
    return Reply::error(404, "unknown endpoint: " + request.endpoint);
}

} // namespace demoshop
