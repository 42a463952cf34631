/*
 * Runs the demo shop over HTTP on a background thread. start binds an HttpCore, runs its listen
 * loop on its own thread and waits up to ten seconds for it to run. Each request goes through
 * Impl::handle: it builds a ShopRequest, records it in a bounded log, applies any fault set for
 * its endpoint (delay, drop, status, body), dispatches through the Router, puts the base into text
 * replies and writes a masked log line. The lifecycle mutex orders start and stop. The other mutex
 * guards the log, the faults, the stopping flag and the log sink, and its condition variable cuts
 * fault delays short on stop.
 */
#include "Server.h"

#include "demoshop/HttpCore.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/handlers/Families.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

namespace demoshop {

namespace {

std::string makeBaseUrl(const std::string &host, int port)
{
    std::string shown = host;
    if (host.empty() || host == "0.0.0.0")
        shown = "127.0.0.1";
    else if (host == "::")
        shown = "[::1]";
    else if (host.find(':') != std::string::npos && host.front() != '[')
        shown = "[" + host + "]";
    return "http://" + shown + ":" + std::to_string(port);
}

// Query names match exactly; paths match themselves and every path below them.
bool endpointMatches(const std::string &pattern, const std::string &endpoint)
{
    if (pattern == endpoint)
        return true;
    if (pattern.empty() || pattern.front() != '/' || endpoint.rfind(pattern, 0) != 0)
        return false;
    // The endpoint starts with the pattern and differs from it, so it is longer and this index is
    // valid. "/media" matches "/media/a" but not "/mediax"; "GET_setting" matches only itself.
    return pattern.back() == '/' || endpoint[pattern.size()] == '/';
}

bool isInjectedHeader(const std::string &name)
{
    // These names can stand in the parsed request's header list beside the ones the client sent;
    // they are kept out of what the handlers see.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

// Whether an argument's name (decoded) names a secret: "pass", "password", "new-password",
// "token", "api_key", ... whatever the case.
bool isSecretName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // A substring match: "Password", "x-token" and "API_KEY" all count as secret.
    for (const char *word : {"pass", "token", "api_key"}) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// The target as the log shows it, decoded. Values of secret arguments become "***": first as form
// arguments of the raw target, by their decoded names ("api%5Fkey" is "api_key"; a "?" after the
// first also starts one), then as members of the JSON arguments once the whole target is decoded.
std::string maskedTarget(const std::string &target)
{
    std::string masked;
    masked.reserve(target.size());
    // Without a "?", the whole target is copied and the loop never runs, since at is npos.
    const std::size_t query = target.find('?');
    masked.append(target, 0, query);
    for (std::size_t at = query; at < target.size();) {
        masked += target[at++]; // the "?" or "&" before the argument
        // "?a=1&pass=x?token=y" becomes "?a=1&pass=***?token=***". An argument without "=" is
        // copied as it is.
        const std::size_t end = std::min(target.find_first_of("?&", at), target.size());
        const std::string_view argument = std::string_view(target).substr(at, end - at);
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos &&
            isSecretName(percentDecode(argument.substr(0, equals), true))) {
            masked.append(argument.substr(0, equals + 1)).append("***");
        } else {
            masked.append(argument);
        }
        at = end;
    }
    // Matches a quoted key holding pass, token or api_key, its colon, and then either a quoted
    // string or a bare value up to a comma, brace, bracket or space. {"password":"x"} becomes
    // {"password":"***"}.
    static const std::regex jsonPair("(\"[^\"\\\\]*(?:pass|token|api_key)[^\"\\\\]*\"\\s*:\\s*)"
                                     "(?:\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)",
                                     std::regex::icase);
    const std::string decoded =
        std::regex_replace(percentDecode(masked, true), jsonPair, "$1\"***\"");
    // Control characters stay encoded: a line break in a target must not start a line of its
    // own in the log.
    std::string shown;
    shown.reserve(decoded.size());
    for (const char c : decoded) {
        const auto byte = static_cast<unsigned char>(c);
        // A line break, byte 0x0a, is shown as "%0A".
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char Hex[] = "0123456789ABCDEF";
            shown += '%';
            shown += Hex[byte >> 4];
            shown += Hex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// What a request log entry holds, in bytes.
std::size_t loggedSize(const RecordedRequest &entry)
{
    // An estimate, used only to keep the log under its byte budget.
    std::size_t size = sizeof(RecordedRequest) + entry.method.size() + entry.target.size() +
                       entry.body.size() + entry.endpoint.size();
    for (const auto &[name, value] : entry.headers)
        size += name.size() + value.size() + 64; // and the map's node
    return size;
}

bool parseNumber(std::string_view text, long min, long max, long *value)
{
    // Copied so strtol gets a terminated text. errno is cleared so an out-of-range value can be
    // seen. strtol skips leading spaces and takes a sign, so " 200" passes.
    const std::string digits(text);
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}

} // namespace

std::optional<FaultRule> parseFault(std::string_view text, std::string *error)
{
    const auto fail = [error](std::string reason) -> std::optional<FaultRule> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    const std::size_t equals = text.find('=');
    // "=drop" is refused because it has no endpoint.
    if (equals == std::string_view::npos || equals == 0)
        return fail("a fault reads ENDPOINT=ITEM,...: \"" + std::string(text) + "\"");

    FaultRule rule;
    rule.endpoint = std::string(text.substr(0, equals));
    std::string_view items = text.substr(equals + 1);
    if (items.empty())
        return fail("no fault given for " + rule.endpoint);
    while (!items.empty()) {
        std::string_view item = items;
        // A body file takes the rest of the text, so its name may hold commas:
        // "/x=status:503,body:/tmp/a,b.json" reads the file "/tmp/a,b.json".
        if (item.rfind("body:", 0) == 0) {
            items = {}; // the file name takes the rest
        } else {
            const std::size_t comma = items.find(',');
            item = items.substr(0, comma);
            items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
        }
        long number = 0;
        // Later items override earlier ones: "status:500,status:503" gives 503.
        if (item == "drop") {
            rule.fault.dropConnection = true;
        } else if (item.rfind("status:", 0) == 0) {
            if (!parseNumber(item.substr(7), 100, 599, &number))
                return fail("a status is a number from 100 to 599: \"" + std::string(item) + "\"");
            rule.fault.status = static_cast<int>(number);
        } else if (item.rfind("delay:", 0) == 0) {
            if (!parseNumber(item.substr(6), 0, 3600 * 1000, &number))
                return fail("a delay is a number of milliseconds: \"" + std::string(item) + "\"");
            rule.fault.delayMs = static_cast<int>(number);
        } else if (item.rfind("body:", 0) == 0) {
            const std::string path(item.substr(5));
            std::ifstream file(path, std::ios::binary);
            std::ostringstream content;
            // An empty file also fails, because inserting no characters sets the stream's failbit.
            if (path.empty() || !file || !(content << file.rdbuf()))
                return fail("cannot read the body file \"" + path + "\"");
            rule.fault.body = content.str();
        } else {
            return fail("unknown fault \"" + std::string(item) +
                        "\" (status:N, drop, delay:MS or body:FILE)");
        }
    }
    return rule;
}

std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers) {
        // Header names compare without regard to case; of a repeated name the first in the map's
        // order wins.
        if (std::equal(key.begin(), key.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return {};
}

struct Server::Impl
{
    explicit Impl(Options options)
        : shop(std::move(options))
    {
        // Runs after both members are built; shop is declared before router, so it exists when the
        // handlers are bound to it.
        addAllHandlers(router, shop);
    }

    void handle(const httplib::Request &req, std::string body, httplib::Response &res);
    void record(const ShopRequest &request);
    [[nodiscard]] std::optional<Fault> faultFor(const std::string &endpoint) const;
    void sleepFor(int ms);
    void stopServing();

    // The line for the request log, when one is kept.
    void logAnswer(const ShopRequest &request, const std::string &outcome, bool faulted,
                   std::chrono::steady_clock::time_point arrived) const;

    Shop shop;
    Router router;

    // Kept apart from mutex so that stop can join the listen thread while handlers still in flight
    // take mutex to record and log.
    std::mutex lifecycle; // start and stop
    std::unique_ptr<HttpCore> http;
    std::thread thread;
    // Atomic so port() and isRunning() read it without a lock; -1 means not serving.
    std::atomic<int> port = -1;

    mutable std::mutex mutex; // everything below
    std::condition_variable wake;
    bool stopping = false;
    std::deque<RecordedRequest> log;
    std::size_t logBytes = 0; // loggedSize() of every entry of the log
    std::map<std::string, Fault> faults;
    // Shared so logAnswer can copy it under the lock and call it outside; a sink replaced
    // meanwhile stays alive for the call.
    std::shared_ptr<const std::function<void(const std::string &)>> requestLog;
};

void Server::Impl::handle(const httplib::Request &req, std::string body, httplib::Response &res)
{
    const auto arrived = std::chrono::steady_clock::now();
    std::vector<std::pair<std::string, std::string>> headers;
    std::string target;
    // When the core has the raw head, its target and headers are used as they arrived. Otherwise
    // the library's parsed request is used, without the names isInjectedHeader picks.
    if (const RawHead *head = HttpCore::currentHead()) {
        target = head->target;
        headers = head->headers;
    } else {
        target = req.target;
        for (const auto &[name, value] : req.headers) {
            if (!isInjectedHeader(name))
                headers.emplace_back(name, value);
        }
    }
    ShopRequest request =
        makeShopRequest(req.method, std::move(target), std::move(headers), std::move(body));
    request.client = req.remote_addr;
    // Recorded before any fault, so dropped and delayed requests are in the log too.
    record(request);

    const std::optional<Fault> fault = faultFor(request.endpoint);
    // The delay comes before a drop or a reply, and ends early when the server stops.
    if (fault && fault->delayMs > 0)
        sleepFor(fault->delayMs);
    if (fault && fault->dropConnection) {
        HttpCore::dropCurrentConnection();
        // The status only fills the response; the connection is dropped without a reply.
        res.status = 200;
        logAnswer(request, "dropped", true, arrived);
        return;
    }

    Reply reply;
    try {
        reply = router.dispatch(request);
    } catch (const std::exception &error) {
        // A handler's exception becomes a 500 JSON reply carrying its message.
        reply = Reply::error(500, error.what());
    }
    // The handler still runs, with its side effects, before a fault's status or body replaces its
    // own. The content type stays the handler's.
    if (fault && fault->status != 0)
        reply.status = fault->status;
    if (fault && fault->body)
        reply.body = *fault->body;
    // Runs after a fault body, so a body file can use "{{BASE}}" too.
    if (reply.isText())
        reply.body = shop.withBase(std::move(reply.body));
    res.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
    logAnswer(request,
              std::to_string(reply.status) + " " + std::to_string(reply.body.size()) + " B",
              fault.has_value(), arrived);
}

void Server::Impl::logAnswer(const ShopRequest &request, const std::string &outcome, bool faulted,
                             std::chrono::steady_clock::time_point arrived) const
{
    // The sink is called outside the lock, so a slow sink does not hold up other requests.
    std::shared_ptr<const std::function<void(const std::string &)>> sink;
    {
        std::lock_guard guard(mutex);
        sink = requestLog;
    }
    if (!sink)
        return;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - arrived);
    (*sink)(request.method + " " + maskedTarget(request.target) + " " + outcome + " " +
            std::to_string(took.count()) + " ms" + (faulted ? " fault" : ""));
}

void Server::Impl::record(const ShopRequest &request)
{
    RecordedRequest entry;
    entry.method = request.method;
    entry.target = request.target;
    for (const auto &[name, value] : request.headers)
        entry.headers.emplace(name, value);
    // With test hooks the whole body is kept under the larger budget. Otherwise only
    // LoggedBodyPrefix bytes are kept, while bodyLength keeps the real size.
    const bool whole = shop.options().testHooks;
    entry.body = whole ? request.body : request.body.substr(0, RecordedRequest::LoggedBodyPrefix);
    entry.bodyLength = request.body.size();
    entry.endpoint = request.endpoint;
    const std::size_t size = loggedSize(entry);
    const std::size_t budget = whole ? MaxLoggedBytesForTests : MaxLoggedBytes;

    std::lock_guard guard(mutex);
    log.push_back(std::move(entry));
    logBytes += size;
    // The oldest entries go until both the count and the byte limits hold. The newest entry always
    // stays, even when it alone is over the budget.
    while (log.size() > 1 && (log.size() > MaxLoggedRequests || logBytes > budget)) {
        logBytes -= loggedSize(log.front());
        log.pop_front();
    }
}

std::optional<Fault> Server::Impl::faultFor(const std::string &endpoint) const
{
    std::lock_guard guard(mutex);
    const std::pair<const std::string, Fault> *best = nullptr;
    // The longest matching pattern wins: with faults on "/wp-json/" and "/wp-json/wp/v2/wallet/",
    // a wallet path gets the second.
    for (const auto &entry : faults) {
        if (endpointMatches(entry.first, endpoint) &&
            (!best || entry.first.size() > best->first.size())) {
            best = &entry;
        }
    }
    // A copy is returned, so it stays usable once the lock is released.
    return best ? std::optional(best->second) : std::nullopt;
}

void Server::Impl::sleepFor(int ms)
{
    std::unique_lock guard(mutex);
    // The predicate ignores spurious wakeups and returns at once when stopping is already set.
    wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void Server::Impl::stopServing()
{
    {
        std::lock_guard guard(mutex);
        stopping = true;
    }
    // stopping is set before the notify, so sleepers wake and no new sleep starts waiting.
    wake.notify_all();
    if (http) {
        http->stop();
        if (thread.joinable())
            thread.join();
        http.reset();
    }
    // The base URL is cleared together with the port.
    port = -1;
    shop.setBaseUrl({});
}

Server::Server(Options options)
    : d(std::make_unique<Impl>(std::move(options)))
{
}

Server::~Server()
{
    stop();
}

int Server::start(int port, const std::string &host)
{
    std::lock_guard life(d->lifecycle);
    // Any running server is stopped first, so start also restarts.
    d->stopServing();

    auto http = std::make_unique<HttpCore>(
        [this](const httplib::Request &req, std::string body, httplib::Response &res) {
            d->handle(req, std::move(body), res);
        });

    const int bound = http->bindTo(host, port);
    // stopServing has already set port to -1, so a failed bind leaves the server stopped.
    if (bound <= 0)
        return -1;

    {
        std::lock_guard guard(d->mutex);
        // stopServing set stopping, so it is cleared here; otherwise later fault delays would end
        // at once.
        d->stopping = false;
    }
    d->shop.setBaseUrl(makeBaseUrl(host, bound));
    // Lets the wait below notice a listen loop that returned without ever running.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([core = http.get(), finished] {
        core->listen_after_bind();
        *finished = true;
    });
    d->http = std::move(http);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every millisecond. If the loop ended or ten seconds passed, everything is torn down
    // and -1 returned.
    while (!d->http->is_running()) {
        if (*finished || std::chrono::steady_clock::now() > deadline) {
            d->http->stop();
            d->thread.join();
            d->http.reset();
            d->shop.setBaseUrl({});
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set only once the core runs, so isRunning() turns true only then.
    d->port = bound;
    return bound;
}

void Server::stop()
{
    std::lock_guard life(d->lifecycle);
    d->stopServing();
}

bool Server::isRunning() const
{
    return d->port > 0;
}

int Server::port() const
{
    return d->port;
}

std::string Server::baseUrl() const
{
    return d->shop.baseUrl();
}

std::vector<RecordedRequest> Server::requests() const
{
    std::lock_guard guard(d->mutex);
    // The entries are copied under the lock, so the caller can read them while requests keep
    // arriving.
    return {d->log.begin(), d->log.end()};
}

void Server::clearRequests()
{
    std::lock_guard guard(d->mutex);
    d->log.clear();
    // logBytes is reset with the log so the byte budget starts again from zero.
    d->logBytes = 0;
}

std::vector<RecordedRequest> Server::requestsTo(const std::string &endpoint) const
{
    std::lock_guard guard(d->mutex);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest &request : d->log) {
        // Uses the same matching as faults: "/media" returns requests to "/media" and every path
        // below it.
        if (endpointMatches(endpoint, request.endpoint))
            matching.push_back(request);
    }
    return matching;
}

void Server::setRequestLog(std::function<void(const std::string &line)> sink)
{
    std::lock_guard guard(d->mutex);
    // An empty function removes the sink, so no log lines are made.
    if (sink)
        d->requestLog =
            std::make_shared<const std::function<void(const std::string &)>>(std::move(sink));
    else
        d->requestLog.reset();
}

void Server::setFault(const std::string &endpoint, Fault fault)
{
    std::lock_guard guard(d->mutex);
    // Keyed by the exact pattern text, so setting it again replaces that pattern's fault.
    d->faults[endpoint] = std::move(fault);
}

void Server::clearFault(const std::string &endpoint)
{
    std::lock_guard guard(d->mutex);
    // Removes only this exact pattern; faults on longer patterns below it stay.
    d->faults.erase(endpoint);
}

void Server::clearFaults()
{
    std::lock_guard guard(d->mutex);
    d->faults.clear();
}

void Server::setSettingsDocument(std::string text)
{
    // Goes straight to the shop without taking the server's mutex.
    d->shop.setSettingsDocument(std::move(text));
}

void Server::resetSettingsDocument()
{
    d->shop.resetSettingsDocument();
}

void Server::setSubSites(std::vector<std::string> baseUrls)
{
    d->shop.setSubSites(std::move(baseUrls));
}

void Server::setStrictWallet(bool strict)
{
    d->shop.setStrictWallet(strict);
}

void Server::setStrict(bool strict)
{
    d->shop.setStrict(strict);
}

} // namespace demoshop
