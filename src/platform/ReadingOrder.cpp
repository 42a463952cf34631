#include "ReadingOrder.h"

namespace platform::ReadingOrder {

namespace {

constexpr char16_t RightToLeftIsolate = u'\u2067';
constexpr char16_t FirstStrongIsolate = u'\u2068';

bool isDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'\u0660' && u <= u'\u0669') ||
           (u >= u'\u06F0' && u <= u'\u06F9');
}

bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u' ':
    case u'\u00A0': // no-break space
    case u'/':
    case u',':
    case u'.':
    case u':':
    case u'\u066B': // Arabic decimal separator
    case u'\u066C': // Arabic thousands separator
        return true;
    default:
        return false;
    }
}

bool isIsolateStart(QChar c)
{
    return c == LeftToRightIsolate || c == RightToLeftIsolate || c == FirstStrongIsolate;
}

// The bidirectional class of the character that ends just before i (a surrogate pair whole).
QChar::Direction directionBefore(const QString &text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::direction(QChar::surrogateToUcs4(text[i - 2], c));
    return c.direction();
}

// The bidirectional class of the character that starts at i.
QChar::Direction directionAt(const QString &text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::direction(QChar::surrogateToUcs4(c, text[i + 1]));
    return c.direction();
}

// The answer of followsLeftToRight() for an earlier position (at, -1 for none).
struct KnownDirection
{
    qsizetype at = -1;
    bool leftToRight = false;
};

// Whether the nearest strong character before i (isolated text skipped, within the paragraph)
// is left to right, or i lies in a left-to-right isolate with none before it. The known answer
// is taken when the walk reaches its position outside any isolate: a text of many runs and no
// letters is read once, not once per run.

bool followsLeftToRight(const QString &text, qsizetype i, KnownDirection known)
{
    int depth = 0; // isolates being skipped, walking backwards
    while (i > 0) {
        if (i == known.at && depth == 0)
            return known.leftToRight;
        const QChar c = text[i - 1];
        const QChar::Direction dir = directionBefore(text, i);
        i -= (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate()) ? 2 : 1;
        if (c == PopDirectionalIsolate) {
            ++depth;
        } else if (isIsolateStart(c)) {
            if (depth == 0)
                return c == LeftToRightIsolate;
            --depth;
        } else if (depth == 0) {
            if (dir == QChar::DirL)
                return true;
            if (dir == QChar::DirR || dir == QChar::DirAL || dir == QChar::DirB)
                return false;
        }
    }
    return false;
}

bool startsIban(const QString &text, qsizetype digitsStart)
{
    return digitsStart >= 2 && text[digitsStart - 2] == u'I' && text[digitsStart - 1] == u'R' &&
           (digitsStart == 2 || !text[digitsStart - 3].isLetterOrNumber());
}

} // namespace

QString isolateNumbers(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype size = text.size();
    KnownDirection known;
    qsizetype i = 0;
    while (i < size) {
        if (!isDigit(text[i])) {
            out += text[i++];
            continue;
        }
        // The run: groups of digits joined by single separators.
        qsizetype end = i;
        int groups = 0;
        for (;;) {
            while (end < size && isDigit(text[end]))
                ++end;
            ++groups;
            if (end + 1 < size && isSeparator(text[end]) && isDigit(text[end + 1])) {
                ++end;
                continue;
            }
            break;
        }
        const bool iban = startsIban(text, i);
        const qsizetype start = iban ? i - 2 : i;
        const bool isolated = start > 0 && isIsolateStart(text[start - 1]) && end < size &&
                              text[end] == PopDirectionalIsolate;
        bool isolate = (groups > 1 || iban) && !isolated;
        if (isolate) {
            known = {start, followsLeftToRight(text, start, known)};
            isolate = !known.leftToRight && !(end < size && directionAt(text, end) == QChar::DirL);
        }
        if (isolate) {
            if (iban)
                out.chop(2);
            out += LeftToRightIsolate;
            out += QStringView(text).mid(start, end - start);
            out += PopDirectionalIsolate;
        } else {
            out += QStringView(text).mid(i, end - i);
        }
        i = end;
    }
    return out;
}

QString withoutIsolates(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    return out;
}

} // namespace platform::ReadingOrder
