// Pictures: /media/<name> from the media folder, as a web server serves a shop's media
// library: with an ETag and a Last-Modified date, and 304 Not Modified for a conditional
// request (If-None-Match, or else If-Modified-Since) that names the current picture.
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace demoshop {

namespace {

// A name is refused when it is empty or starts with a dot, which rules out ".", ".." and hidden
// files. It is also refused when any character falls outside ASCII letters, digits, '-', '_' and
// '.', so a '/' can never reach the media folder path.
bool isSafeName(const std::string &name)
{
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

std::string contentTypeOf(const std::string &name)
{
    // The suffix check is case-sensitive: "cup.png" gets image/png, but "cup.PNG" falls through to
    // application/octet-stream.
    auto endsWith = [&name](const std::string &suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".png"))
        return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

const QString HttpDateFormat = QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'");

std::string httpDate(const QDateTime &time)
{
    // The C locale keeps the day and month names in English whatever the system locale is, and the
    // time is converted to UTC first because the format writes a literal GMT.
    return QLocale::c().toString(time.toUTC(), HttpDateFormat).toStdString();
}

QDateTime parseHttpDate(const std::string &text)
{
    // Text that does not fit the format gives an invalid QDateTime. isUnchanged then treats that
    // as "changed".
    QDateTime time =
        QLocale::c().toDateTime(QString::fromStdString(text).trimmed(), HttpDateFormat);
    // The format only matches 'GMT' as literal text, so the parsed value is marked as UTC so that
    // it compares with the file time correctly.
    time.setTimeSpec(Qt::UTC);
    return time;
}

// A strong validator made of the file's size and modification time, as Apache makes it.
std::string etagOf(const QFileInfo &file)
{
    std::ostringstream etag;
    // Size in hex, then the modification time in milliseconds times 1000. A 31-byte file modified
    // at 1000 ms gives "1f-1000000", quotes included.
    etag << '"' << std::hex << file.size() << '-' << file.lastModified().toMSecsSinceEpoch() * 1000
         << '"';
    return etag.str();
}

// If-None-Match holds "*" or a list of entity tags; W/ tags compare weakly.
bool matchesAny(const std::string &ifNoneMatch, const std::string &etag)
{
    std::istringstream list(ifNoneMatch);
    std::string tag;
    while (std::getline(list, tag, ',')) {
        const auto first = tag.find_first_not_of(" \t");
        const auto last = tag.find_last_not_of(" \t");
        if (first == std::string::npos)
            continue;
        // Example: ` W/"1f-5" ` is trimmed to `W/"1f-5"`, and the W/ prefix is then dropped,
        // leaving `"1f-5"`. That equals an etag made with its quotes.
        tag = tag.substr(first, last - first + 1);
        if (tag.rfind("W/", 0) == 0)
            tag = tag.substr(2);
        if (tag == "*" || tag == etag)
            return true;
    }
    return false;
}

bool isUnchanged(const ShopRequest &request, const std::string &etag, const QDateTime &modified)
{
    const std::string ifNoneMatch = request.header("If-None-Match");
    // When If-None-Match is present it alone decides, and If-Modified-Since is not read.
    if (!ifNoneMatch.empty())
        return matchesAny(ifNoneMatch, etag);
    const std::string ifModifiedSince = request.header("If-Modified-Since");
    if (ifModifiedSince.empty())
        return false;
    const QDateTime since = parseHttpDate(ifModifiedSince);
    // HTTP dates have whole seconds.
    return since.isValid() && modified.toSecsSinceEpoch() <= since.toSecsSinceEpoch();
}

} // namespace

void addMediaHandlers(Router &router, Shop &shop)
{
    router.addPrefix("/media/", [&shop](const ShopRequest &request) {
        // Everything after the prefix is the name, so "/media/a/b.png" yields "a/b.png", which
        // isSafeName refuses.
        const std::string name = request.path.substr(std::string("/media/").size());
        if (!isSafeName(name))
            return Reply::error(404, "no such picture");
        const std::string path = shop.options().mediaDir + "/" + name;
        const QFileInfo file(QString::fromStdString(path));
        if (!file.isFile())
            return Reply::error(404, "no such picture");
        // The 304 and the full reply both take their validators from this one QFileInfo, so both
        // carry the same ETag and date.
        const std::string etag = etagOf(file);
        const QDateTime modified = file.lastModified();
        const std::vector<std::pair<std::string, std::string>> validators = {
            {"ETag", etag}, {"Last-Modified", httpDate(modified)}};

        if (isUnchanged(request, etag, modified)) {
            Reply reply = Reply::content({}, contentTypeOf(name));
            reply.status = 304;
            reply.headers = validators;
            return reply;
        }
        auto bytes = readFile(path);
        // The file can disappear between the isFile check and this read, and that case also gets a
        // 404.
        if (!bytes)
            return Reply::error(404, "no such picture");
        Reply reply = Reply::content(std::move(*bytes), contentTypeOf(name));
        reply.headers = validators;
        return reply;
    });
}

} // namespace demoshop
