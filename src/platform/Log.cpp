#include "Log.h"

#include <QDebug>

#include <atomic>
#include <optional>

namespace platform {

namespace {

// Secrets are masked by a scan of the line rather than by regular expressions: the log writes
// from the first moment of the run, and a regular expression engine costs memory and time then.
//
// A secret's name, in any spelling the shop's requests use ("user_pass", "new_pass",
// "user_password", "id_token", ...): letters and underscores that end in password, passwd,
// pass, pwd or token, or api_key, app_key, test_key; any case.
bool secretName(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetter() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    }
    for (const char *end : {"password", "passwd", "pass", "pwd", "token"}) {
        if (name.endsWith(QLatin1String(end), Qt::CaseInsensitive))
            return true;
    }
    for (const char *whole : {"api_key", "app_key", "test_key"}) {
        if (name.compare(QLatin1String(whole), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The blanks of a regular expression's \s: ASCII only.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

bool isNameChar(QChar c)
{
    return (c.isLetter() && c.unicode() < 128) || c == QLatin1Char('_');
}

// The length of the token at i when it is one of those given (any case), else 0.
qsizetype tokenAt(QStringView line, qsizetype i, std::initializer_list<const char *> tokens)
{
    for (const char *token : tokens) {
        if (line.mid(i).startsWith(QLatin1String(token), Qt::CaseInsensitive))
            return qsizetype(qstrlen(token));
    }
    return 0;
}

// A quote, plain or percent-escaped (GET arguments carry escaped JSON).
qsizetype quoteAt(QStringView line, qsizetype i)
{
    return tokenAt(line, i, {"\"", "%22"});
}

// Where a quoted value that starts at i ends (at its closing quote), or -1. Escaped quotes
// (\" and %5C%22) and backslashes belong to the value; a value that never closes ends at its
// last escaped quote, whose backslash is then its last character.
qsizetype quotedValueEnd(QStringView line, qsizetype i)
{
    qsizetype lastEscapedQuote = -1;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size() && line[i + 1] != QLatin1Char('\n')) {
            if (quoteAt(line, i + 1))
                lastEscapedQuote = i + 1;
            i += 2;
        } else if (tokenAt(line, i, {"%5C%5C"})) {
            i += 6;
        } else if (tokenAt(line, i, {"%5C%22"})) {
            lastEscapedQuote = i + 3;
            i += 6;
        } else if (c != QLatin1Char('"') && c != QLatin1Char('%')) {
            ++i;
        } else if (c == QLatin1Char('%') && !tokenAt(line, i, {"%22"})) {
            ++i;
        } else {
            return i; // a quote
        }
    }
    return lastEscapedQuote;
}

bool endsBareValue(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']') || isBlank(c);
}

// Where the blanks from i on end, and where the last plus among them is (-1 for none): a plus
// is a blank before a value and may as well be the value's first character.
struct Blanks
{
    qsizetype end = 0;
    qsizetype lastPlus = -1;
};
Blanks blanksFrom(QStringView line, qsizetype i)
{
    Blanks blanks;
    for (;;) {
        if (i < line.size() && line[i] == QLatin1Char('+')) {
            blanks.lastPlus = i++;
        } else if (i < line.size() && isBlank(line[i])) {
            ++i;
        } else if (const qsizetype n = tokenAt(line, i, {"%20", "%0A", "%0D", "%09"})) {
            i += n;
        } else {
            blanks.end = i;
            return blanks;
        }
    }
}

bool startsBareValue(QStringView line, qsizetype i)
{
    return i < line.size() && line[i] != QLatin1Char('"') && line[i] != QLatin1Char('%') &&
           !endsBareValue(line[i]);
}

// Where the value of a pair with a secret's name starts at i ("name" : value): just after the
// colon's blanks; nothing when no such pair starts there.
std::optional<qsizetype> secretPairValue(QStringView line, qsizetype i)
{
    const qsizetype open = quoteAt(line, i);
    if (!open)
        return std::nullopt;
    qsizetype at = i + open;
    const qsizetype nameStart = at;
    while (at < line.size() && isNameChar(line[at]))
        ++at;
    const qsizetype close = quoteAt(line, at);
    if (!close || !secretName(line.mid(nameStart, at - nameStart)))
        return std::nullopt;
    at = blanksFrom(line, at + close).end;
    const qsizetype colon = tokenAt(line, at, {":", "%3A"});
    if (!colon)
        return std::nullopt;
    return at + colon;
}

// "name" : "value" (quoted) or "name" : value (numbers and other bare values, masked in a pass
// of their own after the quoted ones) with a secret's name.
QString maskJsonPairs(const QString &line, bool quoted)
{
    QString out;
    out.reserve(line.size());
    const QStringView view(line);
    qsizetype i = 0;
    while (i < line.size()) {
        const std::optional<qsizetype> afterColon = secretPairValue(view, i);
        if (!afterColon) {
            out += line[i++];
            continue;
        }
        const Blanks blanks = blanksFrom(view, *afterColon);
        qsizetype start = -1;
        qsizetype end = -1;
        if (quoted) {
            if (const qsizetype quote = quoteAt(view, blanks.end)) {
                start = blanks.end + quote;
                end = quotedValueEnd(view, start);
            }
        } else {
            start = startsBareValue(view, blanks.end) ? blanks.end : blanks.lastPlus;
            if (start >= 0) {
                end = start + 1;
                while (end < line.size() && !endsBareValue(line[end]))
                    ++end;
            }
        }
        if (start < 0 || end < 0) {
            out += line[i++];
            continue;
        }
        out += view.mid(i, start - i);
        out += QLatin1String("***");
        i = end;
        if (quoted) {
            // The closing quote belongs to the pair: the next pair starts after it.
            const qsizetype closing = quoteAt(view, end);
            out += view.mid(end, closing);
            i += closing;
        }
    }
    return out;
}

// name=value in a query or a form body, with a secret's name.
QString maskFormPairs(const QString &line)
{
    QString out;
    out.reserve(line.size());
    qsizetype i = 0;
    const qsizetype size = line.size();
    while (i < size) {
        const bool startsName = i == 0 || line[i - 1] == QLatin1Char('?') ||
                                line[i - 1] == QLatin1Char('&') ||
                                line[i - 1] == QLatin1Char(';') || isBlank(line[i - 1]);
        qsizetype at = i;
        while (startsName && at < size && isNameChar(line[at]))
            ++at;
        if (!startsName || at >= size || line[at] != QLatin1Char('=') ||
            !secretName(QStringView(line).mid(i, at - i))) {
            out += line[i++];
            continue;
        }
        qsizetype end = at + 1;
        while (end < size && line[end] != QLatin1Char('&') && line[end] != QLatin1Char('"') &&
               !isBlank(line[end]))
            ++end;
        out += QStringView(line).mid(i, at + 1 - i);
        out += QLatin1String("***");
        i = end;
    }
    return out;
}

// user:password@ in an address (a shop behind a sign-in of its web server).
QString maskAddressPasswords(const QString &line)
{
    QString out = line;
    qsizetype from = 0;
    while ((from = out.indexOf(QLatin1String("://"), from)) >= 0) {
        const qsizetype start = from + 3;
        qsizetype end = start;
        while (end < out.size() && !isBlank(out[end]) &&
               !QStringView(u"/?#\\\"'").contains(out[end]))
            ++end;
        const qsizetype at = out.lastIndexOf(QLatin1Char('@'), end - 1);
        const qsizetype colon = at > start ? out.indexOf(QLatin1Char(':'), start) : -1;
        if (colon >= 0 && colon < at) {
            out.replace(colon + 1, at - colon - 1, QLatin1String("***"));
            end = colon + 1 + 3;
        }
        from = end;
    }
    return out;
}

// The message handler that was installed before ours; ours hands it masked messages.
std::atomic<QtMessageHandler> g_next{nullptr};

void maskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QtMessageHandler next = g_next.load();
    if (next)
        next(type, context, Log::mask(message));
}

} // namespace

void Log::installMessageHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(maskingHandler);
    if (previous != maskingHandler)
        g_next.store(previous);
}

bool Log::isSecretName(QStringView name)
{
    return secretName(name);
}

QString Log::mask(const QString &line)
{
    return maskAddressPasswords(maskFormPairs(maskJsonPairs(maskJsonPairs(line, true), false)));
}

void Log::write(const QString &line)
{
    const QString masked = mask(line);
    LogRecorder::record({masked});
    qDebug().noquote() << masked;
}

bool Log::isDebugOn()
{
    static const bool on = qEnvironmentVariableIntValue("STOREFRONT_DEBUG_LOG") == 1;
    return on;
}

void Log::debug(const QString &line)
{
    if (isDebugOn())
        write(line);
    else if (LogRecorder::isRecording())
        LogRecorder::record({mask(line)});
}

} // namespace platform
