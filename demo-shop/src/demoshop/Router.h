#pragma once

#include "demoshop/FormData.h"

#include <QJsonDocument>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demoshop {

// One request as the handlers see it: raw target, decoded path, query and form body.
struct ShopRequest
{
    std::string method;
    std::string target;   // raw request target
    std::string path;     // percent-decoded path ("/" for the site root)
    std::string endpoint; // see Server.h
    FormData query;       // decoded query ($_GET)
    FormData form;        // decoded body ($_POST); the body is read as form data whatever
                          // its content type
    std::string body;     // raw body
    std::vector<std::pair<std::string, std::string>> headers;
    std::string client; // the client's address, as PHP's REMOTE_ADDR

    // The first value of a header, whatever the case of its name; empty when absent.
    [[nodiscard]] std::string header(const std::string &name) const;
    // An argument as PHP's $_REQUEST gives it: the body's value wins over the query's.
    [[nodiscard]] std::string argument(std::string_view key) const;
    [[nodiscard]] bool hasArgument(std::string_view key) const;
    // The JSON text of the argument "in", parsed; a null document when it is missing or is
    // not a JSON object or list.
    [[nodiscard]] QJsonDocument jsonArgument() const;
};

// Builds the handlers' view of a request from what arrived: splits the raw target into path
// and query, decodes both, decodes the body as form data (unless it is multipart) and names
// the endpoint (see Server.h).
[[nodiscard]] ShopRequest makeShopRequest(std::string method, std::string target,
                                          std::vector<std::pair<std::string, std::string>> headers,
                                          std::string body);

struct Reply
{
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // further headers, sent as they are

    [[nodiscard]] static Reply json(std::string body, int status = 200);
    [[nodiscard]] static Reply json(const QJsonDocument &document, int status = 200);
    // {"error": message} with the status.
    [[nodiscard]] static Reply error(int status, const std::string &message);
    [[nodiscard]] static Reply content(std::string body, std::string contentType);
    // Texts get "{{BASE}}" replaced before they leave; pictures do not.
    [[nodiscard]] bool isText() const;
};

// Maps endpoint names to handlers. A handler family registers its endpoints with add()
// (query names such as "GET_setting" and exact paths such as "/dravik/time_category") and
// addPrefix() (paths followed by an argument, such as "/media/" or "/wp-json/wp/v2/wallet/").
class Router final
{
public:
    using Handler = std::function<Reply(const ShopRequest &)>;

    void add(const std::string &endpoint, Handler handler);
    void addPrefix(const std::string &prefix, Handler handler);

    // The handler's reply, or 404 with a small JSON body when no handler takes the endpoint.
    [[nodiscard]] Reply dispatch(const ShopRequest &request) const;

private:
    std::map<std::string, Handler> m_exact;
    std::vector<std::pair<std::string, Handler>> m_prefixes;
};

} // namespace demoshop
