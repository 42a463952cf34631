// demo-shop: runs the demo shop until SIGINT or SIGTERM.
#include "demoshop/Catalogue.h"
#include "demoshop/Server.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns the command line into a CommandLine, then either prints catalogue records and exits or
// serves until SIGINT or SIGTERM. main sets the default folders first, so --data and --media
// override them. parseCommandLine tries each argument as a switch (takeSwitch) and then as an
// option with a value (takeValue). A returned status ends the program: 0 for help, 2 for a bad
// option. serve builds the Server, applies sub-sites, faults and the request log through setUp,
// starts it, and waits in sigwait for the signals that blockStopSignals masked before any thread
// existed.
void printUsage()
{
    std::cout
        << "usage: demo-shop [--port PORT] [--host HOST] [--data DIR] [--media DIR]\n"
           "                 [--db FILE] [--settings FILE] [--sub-site URL]... [--fault "
           "FAULT]...\n"
           "                 [--log-requests] [--strict] [--strict-wallet] [--bare-balance]\n"
           "                 [--test-hooks]\n"
           "       demo-shop [--data DIR] --print-products ID,ID,...\n"
           "  --port      port to listen on (default 8088; 0 picks a free one)\n"
           "  --host      address to listen on (default 127.0.0.1)\n"
           "  --data      data folder (default: the source tree's demo-shop/data)\n"
           "  --media     picture folder (default: the build's generated pictures)\n"
           "  --db        SQLite file for orders, customers and reviews (default: memory)\n"
           "  --settings  settings document to serve instead of <data>/settings.json\n"
           "  --sub-site  address of a further demo shop, named {{SUBSITE_N}} in the data\n"
           "              (N: 1 for the first given; repeatable): the sub-sites of a main\n"
           "              domain, the shops of the maker's panel\n"
           "  --fault     ENDPOINT=ITEM,... : what goes wrong for that endpoint; items:\n"
           "              status:N (reply status), drop (close without a reply),\n"
           "              delay:MS (answer late), body:FILE (this body; last item);\n"
           "              e.g. --fault GET_setting=delay:3000,status:503 (repeatable)\n"
           "  --log-requests  print one line per answered request\n"
           "  --strict    wallet reads, order reads, orders placed for a customer and\n"
           "              the invite code and score (get_icode, make_icode) need that\n"
           "              customer's own credentials (HTTP Basic; an order also takes\n"
           "              them in its body); a guest's order, to whoever has its\n"
           "              tracking code\n"
           "  --strict-wallet  wallet reads answer only their owner (HTTP Basic credentials)\n"
           "  --bare-balance  the wallet balance as a bare number, not as a JSON string\n"
           "  --test-hooks  for tests only: the SMS outbox (/demo/sms_outbox) and whole\n"
           "              bodies in the request log\n"
           "  --print-products  print the catalogue's records of these products, as the\n"
           "              settings documents embed them, and exit\n";
}

// The records of the products, with "{{BASE}}" for the shop's address, as a JSON list.
int printProducts(const std::string &dataDir, const std::string &ids)
{
    // Only CatalogueError is caught here; any other exception propagates out of main.
    try {
        const demoshop::Catalogue catalogue = demoshop::Catalogue::load(dataDir);
        QJsonArray records;
        // Empty items are skipped, so "3,,5" or a trailing comma is accepted. A non-numeric item
        // becomes 0 through toInt and is looked up like any other id.
        for (const QString &id : QString::fromStdString(ids).split(u',', Qt::SkipEmptyParts)) {
            const demoshop::Catalogue::Product *product = catalogue.product(id.toInt());
            if (!product) {
                std::cerr << "demo-shop: no product " << id.toStdString() << "\n";
                // Stops at the first unknown id. Nothing reaches standard output, because records
                // are printed only after the loop.
                return 1;
            }
            records.append(catalogue.record(*product, {}));
        }
        // toJson without a format argument writes indented JSON.
        std::cout << QJsonDocument(records).toJson().toStdString();
    } catch (const demoshop::CatalogueError &error) {
        std::cerr << "demo-shop: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// What the command line asks for.
struct CommandLine
{
    // Passed whole to the Server. main fills dataDir and mediaDir before parsing.
    demoshop::Options options;
    // 0 is accepted and passed on to server.start.
    int port = 8088;
    std::string host = "127.0.0.1";
    // When non-empty, the program prints records instead of serving.
    std::string productsToPrint;
    std::vector<demoshop::FaultRule> faults;
    std::vector<std::string> subSites;
    bool logRequests = false;
};

// An option without a value; false when arg is none of them.
bool takeSwitch(std::string_view arg, CommandLine &command)
{
    // Switches take no value, which is why parseCommandLine tries them before checking for a
    // following argument.
    if (arg == "--log-requests")
        command.logRequests = true;
    else if (arg == "--strict")
        command.options.strict = true;
    else if (arg == "--strict-wallet")
        command.options.strictWallet = true;
    else if (arg == "--test-hooks")
        command.options.testHooks = true;
    else if (arg == "--bare-balance")
        command.options.bareBalance = true;
    else
        return false;
    return true;
}

// An option with its value; the exit status when either is wrong.
std::optional<int> takeValue(std::string_view arg, const std::string &value, CommandLine &command)
{
    if (arg == "--port") {
        char *end = nullptr;
        const long parsed = std::strtol(value.c_str(), &end, 10);
        // Rejected when there are no digits (end == start, as for ""), when characters follow
        // ("80x"), or when the value lies outside 0..65535. An overflowing strtol result of
        // LONG_MAX also fails the range check.
        if (end == value.c_str() || *end != '\0' || parsed < 0 || parsed > 65535) {
            std::cerr << "demo-shop: bad port " << value << "\n";
            return 2;
        }
        command.port = static_cast<int>(parsed);
    } else if (arg == "--host") {
        command.host = value;
    } else if (arg == "--data") {
        command.options.dataDir = value;
    } else if (arg == "--media") {
        command.options.mediaDir = value;
    } else if (arg == "--db") {
        command.options.dbPath = value;
    } else if (arg == "--settings") {
        command.options.settingsPath = value;
    } else if (arg == "--sub-site") {
        // Repeatable; the order given fixes each sub-site's number, starting at 1.
        command.subSites.push_back(value);
    } else if (arg == "--fault") {
        std::string error;
        // parseFault sets error to the reason whenever it returns none.
        std::optional<demoshop::FaultRule> fault = demoshop::parseFault(value, &error);
        if (!fault) {
            std::cerr << "demo-shop: " << error << "\n";
            return 2;
        }
        // Repeated --fault options accumulate and are applied in order by setUp.
        command.faults.push_back(std::move(*fault));
    } else if (arg == "--print-products") {
        command.productsToPrint = value;
    } else {
        // An unknown argument gets here only when another argument follows it. An unknown last
        // argument gets the "needs a value" message instead.
        std::cerr << "demo-shop: unknown option " << arg << "\n";
        printUsage();
        return 2;
    }
    return std::nullopt;
}

// Reads the command line; the exit status when the command ends here (help, or an option
// that is wrong).
std::optional<int> parseCommandLine(int argc, char **argv, CommandLine &command)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help wins only at its position: options before it are parsed first and can still fail,
        // and options after it are never read.
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (takeSwitch(arg, command))
            continue;
        if (i + 1 >= argc) {
            std::cerr << "demo-shop: " << arg << " needs a value\n";
            printUsage();
            return 2;
        }
        // ++i consumes the value, so it is not read again as an option.
        if (const std::optional<int> status = takeValue(arg, argv[++i], command))
            return status;
    }
    return std::nullopt;
}

// Blocks the stop signals before any thread starts, so that only sigwait() sees them.
sigset_t blockStopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads created later inherit this mask, so only the sigwait in serve receives the stop
    // signals. This must run before the Server starts.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, a write to a closed socket fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return stopSignals;
}

void setUp(demoshop::Server &server, const CommandLine &command)
{
    // setUp runs before start, so the first request already sees the sub-sites, faults and log.
    server.setSubSites(command.subSites);
    for (const demoshop::FaultRule &fault : command.faults)
        server.setFault(fault.endpoint, fault.fault);
    if (command.logRequests) {
        server.setRequestLog([](const std::string &line) {
            // One static mutex is shared by every call, so lines from different threads do not
            // interleave. std::endl flushes each line.
            static std::mutex output;
            std::lock_guard guard(output);
            std::cout << line << std::endl;
        });
    }
}

// Serves until a stop signal comes.
int serve(const CommandLine &command, const sigset_t &stopSignals)
{
    try {
        demoshop::Server server(command.options);
        setUp(server, command);
        // A negative result means the server could not listen.
        if (server.start(command.port, command.host) < 0) {
            std::cerr << "demo-shop: cannot listen on " << command.host << ":" << command.port
                      << "\n";
            return 1;
        }
        // baseUrl shows the address actually bound, which matters when port 0 was given.
        std::cout << "demo shop listening on " << server.baseUrl() << std::endl;

        int received = 0;
        // Blocks the main thread until SIGINT or SIGTERM; the received signal number is not used.
        sigwait(&stopSignals, &received);
        // The server is stopped explicitly before it is destroyed at the end of the try block.
        server.stop();
    } catch (const std::exception &error) {
        std::cerr << "demo-shop: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    CommandLine command;
    // Build-time defaults, set before parsing so that options can replace them.
    command.options.dataDir = DEMO_SHOP_DEFAULT_DATA_DIR;
    command.options.mediaDir = DEMO_SHOP_DEFAULT_MEDIA_DIR;
    if (const std::optional<int> status = parseCommandLine(argc, argv, command))
        return *status;
    // Print mode neither starts a server nor masks signals.
    if (!command.productsToPrint.empty())
        return printProducts(command.options.dataDir, command.productsToPrint);
    // The argument is evaluated before serve's body runs, so the signals are blocked before any
    // server thread exists.
    return serve(command, blockStopSignals());
}
