#include "Server.h"

#include "demoshop/HttpCore.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/handlers/Families.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace demoshop {

namespace {

constexpr std::size_t MaxLoggedRequests = 10000;
// Every path, newlines included.
const std::string AnyPath = "[\\s\\S]*";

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
    return pattern.back() == '/' || endpoint[pattern.size()] == '/';
}

bool isInjectedHeader(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

} // namespace

std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers) {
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
        addAllHandlers(router, shop);
    }

    void handle(const httplib::Request &req, httplib::Response &res);
    void record(const ShopRequest &request);
    [[nodiscard]] std::optional<Fault> faultFor(const std::string &endpoint) const;
    void sleepFor(int ms);
    void stopServing();

    Shop shop;
    Router router;

    std::mutex lifecycle; // start and stop
    std::unique_ptr<HttpCore> http;
    std::thread thread;
    std::atomic<int> port = -1;

    mutable std::mutex mutex; // everything below
    std::condition_variable wake;
    bool stopping = false;
    std::deque<RecordedRequest> log;
    std::map<std::string, Fault> faults;
};

void Server::Impl::handle(const httplib::Request &req, httplib::Response &res)
{
    std::vector<std::pair<std::string, std::string>> headers;
    std::string target;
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
    const ShopRequest request =
        makeShopRequest(req.method, std::move(target), std::move(headers), req.body);
    record(request);

    const std::optional<Fault> fault = faultFor(request.endpoint);
    if (fault && fault->delayMs > 0)
        sleepFor(fault->delayMs);
    if (fault && fault->dropConnection) {
        HttpCore::dropCurrentConnection();
        res.status = 200;
        return;
    }

    Reply reply;
    try {
        reply = router.dispatch(request);
    } catch (const std::exception &error) {
        reply = Reply::error(500, error.what());
    }
    if (fault && fault->status != 0)
        reply.status = fault->status;
    if (fault && fault->body)
        reply.body = *fault->body;
    if (reply.isText())
        reply.body = shop.withBase(std::move(reply.body));
    res.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
}

void Server::Impl::record(const ShopRequest &request)
{
    RecordedRequest entry;
    entry.method = request.method;
    entry.target = request.target;
    for (const auto &[name, value] : request.headers)
        entry.headers.emplace(name, value);
    entry.body = request.body;
    entry.endpoint = request.endpoint;

    std::lock_guard guard(mutex);
    log.push_back(std::move(entry));
    while (log.size() > MaxLoggedRequests)
        log.pop_front();
}

std::optional<Fault> Server::Impl::faultFor(const std::string &endpoint) const
{
    std::lock_guard guard(mutex);
    const std::pair<const std::string, Fault> *best = nullptr;
    for (const auto &entry : faults) {
        if (endpointMatches(entry.first, endpoint) &&
            (!best || entry.first.size() > best->first.size())) {
            best = &entry;
        }
    }
    return best ? std::optional(best->second) : std::nullopt;
}

void Server::Impl::sleepFor(int ms)
{
    std::unique_lock guard(mutex);
    wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void Server::Impl::stopServing()
{
    {
        std::lock_guard guard(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (http) {
        http->stop();
        if (thread.joinable())
            thread.join();
        http.reset();
    }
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
    d->stopServing();

    auto http = std::make_unique<HttpCore>();
    auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        d->handle(req, res);
    };
    http->Get(AnyPath, handler);
    http->Post(AnyPath, handler);
    http->Put(AnyPath, handler);
    http->Patch(AnyPath, handler);
    http->Delete(AnyPath, handler);
    http->Options(AnyPath, handler);

    int bound = -1;
    if (port == 0)
        bound = http->bind_to_any_port(host);
    else if (http->bind_to_port(host, port))
        bound = port;
    if (bound <= 0)
        return -1;

    {
        std::lock_guard guard(d->mutex);
        d->stopping = false;
    }
    d->shop.setBaseUrl(makeBaseUrl(host, bound));
    auto finished = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([core = http.get(), finished] {
        core->listen_after_bind();
        *finished = true;
    });
    d->http = std::move(http);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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
    return {d->log.begin(), d->log.end()};
}

void Server::clearRequests()
{
    std::lock_guard guard(d->mutex);
    d->log.clear();
}

std::vector<RecordedRequest> Server::requestsTo(const std::string &endpoint) const
{
    std::lock_guard guard(d->mutex);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest &request : d->log) {
        if (endpointMatches(endpoint, request.endpoint))
            matching.push_back(request);
    }
    return matching;
}

void Server::setFault(const std::string &endpoint, Fault fault)
{
    std::lock_guard guard(d->mutex);
    d->faults[endpoint] = std::move(fault);
}

void Server::clearFault(const std::string &endpoint)
{
    std::lock_guard guard(d->mutex);
    d->faults.erase(endpoint);
}

void Server::clearFaults()
{
    std::lock_guard guard(d->mutex);
    d->faults.clear();
}

void Server::setSettingsDocument(std::string text)
{
    d->shop.setSettingsDocument(std::move(text));
}

void Server::resetSettingsDocument()
{
    d->shop.resetSettingsDocument();
}

} // namespace demoshop
