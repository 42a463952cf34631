#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demoshop {

// What goes wrong, on purpose, for the requests of one endpoint.
// The delay comes first; then a dropped connection closes the socket without any reply;
// otherwise the endpoint answers and its status and body are replaced where set.
struct Fault
{
    int delayMs = 0;
    int status = 0; // 0 = leave the status as the endpoint gives it
    bool dropConnection = false;
    std::optional<std::string> body;
};

// A fault as written on the command line: "ENDPOINT=ITEM,ITEM,..." with the items
// "status:N" (N from 100 to 599), "drop", "delay:MS" and "body:FILE" (the file's text replaces
// the body; the file name takes the rest of the text, commas included).
struct FaultRule
{
    std::string endpoint;
    Fault fault;
};

// The fault the text describes; nothing, and the reason in *error, when the text is not one.
[[nodiscard]] std::optional<FaultRule> parseFault(std::string_view text, std::string *error);

// One request as it reached the shop.
struct RecordedRequest
{
    // How much of a body the request log keeps (see Options::testHooks).
    static constexpr std::size_t LoggedBodyPrefix = 512;

    std::string method;
    std::string target;                              // raw request target, exactly as sent
    std::multimap<std::string, std::string> headers; // names as the client wrote them
    // The body's first LoggedBodyPrefix bytes (the whole body with Options::testHooks).
    std::string body;
    std::size_t bodyLength = 0; // of the whole body
    std::string endpoint;

    // The first value of a header, whatever the case of its name; empty when absent.
    [[nodiscard]] std::string header(const std::string &name) const;
};

struct Options
{
    std::string dataDir;      // settings document, pages and (later) the catalogue
    std::string mediaDir;     // the pictures served under /media/
    std::string dbPath;       // SQLite file of orders, customers and reviews; empty: in memory
    std::string settingsPath; // settings document; empty: <dataDir>/settings.json
    // Wallet reads answer only the customer whose own credentials come with them (HTTP Basic
    // authorization); otherwise anyone may read any wallet by its customer id.
    bool strictWallet = false;
    // Wallet reads as with strictWallet, and more answer only the customer they are for, whose
    // own credentials come with them (HTTP Basic authorization; else 401):
    // - order reads (/?GET_order): a customer's orders, and an order of a customer found by its
    //   tracking code; a guest's order stays open to whoever has its tracking code;
    // - orders placed for a customer (/?POST_order with a customer_id), which may also carry
    //   the customer's username and password in their body;
    // - the invite code and score (get_icode, make_icode).
    bool strict = false;
    // The balance as a bare number (12500.00) rather than as a JSON string ("12500.00"): the
    // plug-in's versions answer one or the other.
    bool bareBalance = false;
    // What only tests use, never a shop that customers reach: the SMS outbox
    // ("/demo/sms_outbox", every code sent, by mobile number) and whole bodies in the request
    // log (else only their first LoggedBodyPrefix bytes).
    bool testHooks = false;
};

// The demo shop: an HTTP server on 127.0.0.1 that answers the shop server's endpoints.
// Every member may be called from any thread.
//
// Endpoint names: a request on the site root with a query ("/?GET_setting",
// "/?velmora_product_all&count=10&page=1") is named by the first key of its query; any other
// request by its decoded path ("/dravik/time_category", "/wp-json/wp/v2/wallet/12").
// Faults set for a path match that path and every path below it ("/wp-json/wp/v2/wallet"
// matches "/wp-json/wp/v2/wallet/12"); faults for query names match exactly.
class Server final
{
public:
    explicit Server(Options options);
    ~Server(); // stops
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Listens on the port (0 = a free one) and returns the bound port once the server
    // accepts connections; -1 when it cannot listen. A running server is stopped first.
    int start(int port = 0, const std::string &host = "127.0.0.1");
    void stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] int port() const; // -1 while stopped
    // "http://127.0.0.1:PORT"; the empty text while stopped.
    [[nodiscard]] std::string baseUrl() const;

    // The request log, oldest first: at most the last MaxLoggedRequests requests, and fewer
    // when they hold more than MaxLoggedBytes (method, target, headers and the part of the
    // body kept) together; the newest is always kept.
    static constexpr std::size_t MaxLoggedRequests = 10000;
    static constexpr std::size_t MaxLoggedBytes = 16 * 1024 * 1024;
    // With Options::testHooks, whole bodies are kept, up to this much in all.
    static constexpr std::size_t MaxLoggedBytesForTests = 64 * 1024 * 1024;
    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    void clearRequests();
    [[nodiscard]] std::vector<RecordedRequest> requestsTo(const std::string &endpoint) const;

    // One line for every request once it has been answered (or dropped), from the worker
    // thread that answered it: method, target (decoded, secrets masked), status, size, time,
    // and "fault" when a fault was applied. An empty function ends the log.
    void setRequestLog(std::function<void(const std::string &line)> sink);

    void setFault(const std::string &endpoint, Fault fault);
    void clearFault(const std::string &endpoint);
    void clearFaults();

    // Served by /?GET_setting from now on, whatever the text is (invalid JSON and "[]" too);
    // "{{BASE}}" in it is still replaced by the base address.
    void setSettingsDocument(std::string text);
    // Back to the settings document of the data folder.
    void resetSettingsDocument();

    // The further shops this one names: "{{SUBSITE_N}}" in a text reply becomes the N-th
    // address (a main domain's sub-sites, the shops the maker's panel hands out).
    void setSubSites(std::vector<std::string> baseUrls);
    // Turns the wallet's strict mode (see Options) on or off from now on.
    void setStrictWallet(bool strict);
    // Turns the strict mode (see Options::strict) on or off from now on; the wallet's own
    // strict mode stays as it is set.
    void setStrict(bool strict);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace demoshop
