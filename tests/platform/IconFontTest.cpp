/*
 * Checks the icon-font name lookup three ways: against a few fixed code points, against every name
 * in the installed Font Awesome style sheet, and against the font the system actually resolves.
 * glyph turns a name into a one-character string. For a name it does not know, it gives an empty
 * string and writes one log line. hasGlyph answers the same question as a boolean.
 */
#include <platform/IconFont.h>
#include <platform/Log.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>

#include <gtest/gtest.h>

using platform::IconFont;

TEST(IconFont, KnownNamesGiveTheirFontAwesomeCodePoints)
{
    // Each name is paired with the single UTF-16 unit its glyph string must hold. Two names may
    // share a unit, as fa-times and fa-close do with 0xf00d.
    const struct
    {
        const char *name;
        char16_t code;
    } cases[] = {
        {"fa-search", 0xf002}, {"fa-heart", 0xf004},          {"fa-shopping-cart", 0xf07a},
        {"fa-bars", 0xf0c9},   {"fa-times", 0xf00d},          {"fa-close", 0xf00d}, // an alias
        {"fa-500px", 0xf26e},  {"fa-youtube-square", 0xf166},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IconFont::glyph(c.name), QString(QChar(c.code))) << c.name;
        EXPECT_TRUE(IconFont::hasGlyph(c.name)) << c.name;
    }
}

TEST(IconFont, AnUnknownNameGivesTheEmptyGlyphAndOneLogLine)
{
    platform::LogRecorder log;
    EXPECT_EQ(IconFont::glyph("fa-no-such-icon"), QString());
    // ASSERT rather than EXPECT, because front() below would be undefined on an empty list.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.entries().front().text.contains("fa-no-such-icon"));
    // Near misses are unknown too.
    EXPECT_EQ(IconFont::glyph("search"), QString());
    // Matching is exact. A missing prefix, a trailing space, an empty name or a change of case
    // each miss.
    EXPECT_EQ(IconFont::glyph("fa-search "), QString());
    EXPECT_EQ(IconFont::glyph(""), QString());
    EXPECT_FALSE(IconFont::hasGlyph("fa-Search"));
}

TEST(IconFont, TheTableHoldsEveryNameOfTheInstalledStyleSheet)
{
    QFile css("/usr/share/fonts-font-awesome/css/font-awesome.css");
    ASSERT_TRUE(css.open(QIODevice::ReadOnly))
        << "font-awesome.css is missing: install fonts-font-awesome (scripts/bootstrap.sh)";
    const QString text = QString::fromUtf8(css.readAll());
    // A rule: one or more ".fa-NAME:before" selectors, then its code point.
    static const QRegularExpression rule(
        R"re(((?:\.fa-[a-z0-9-]+:before,?\s*)+)\{\s*content:\s*"\\(f[0-9a-f]{3})")re");
    static const QRegularExpression selector(R"(\.(fa-[a-z0-9-]+):before)");
    int names = 0;
    for (auto m = rule.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        // For a rule such as ".fa-search:before { content: "\f002" }", capture 1 holds the
        // selector list and capture 2 holds "f002". Read in base 16, that gives 0xf002.
        const QChar code(char16_t(match.captured(2).toUInt(nullptr, 16)));
        // The counter rises once per selector, so a rule listing several alias selectors counts
        // each alias.
        for (auto s = selector.globalMatch(match.captured(1)); s.hasNext(); ++names) {
            const QString name = s.next().captured(1);
            EXPECT_EQ(IconFont::glyph(name), QString(code)) << name.toStdString();
        }
    }
    // Guards against patterns that match nothing in the file, which would let the loops above pass
    // without checking a single name.
    EXPECT_GT(names, 700);
}

TEST(IconFont, TheFontIsTheInstalledFontAwesomeWithItsGlyphs)
{
    ASSERT_TRUE(IconFont::isAvailable());
    const QFont font = IconFont::font(18);
    // QFontInfo reports the family Qt actually resolved, so a silent substitute font fails here.
    EXPECT_EQ(QFontInfo(font).family(), "FontAwesome");
    EXPECT_EQ(font.pointSize(), 18);
    EXPECT_TRUE(QFontMetrics(font).inFont(IconFont::glyph("fa-shopping-cart").at(0)));
}
