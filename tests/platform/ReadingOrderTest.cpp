/*
 * Tests ReadingOrder::isolateNumbers, which wraps runs of number groups in LRI and PDI marks so a
 * right-to-left label shows them left to right in reading order, and withoutIsolates, which strips
 * those marks. The first test lays text out in a real offscreen label. It compares the x positions
 * of each group before and after marking, and checks that the marks add no width. The second test
 * pins down exactly which runs get wrapped, writing the marks as [ and ].
 */
#include <platform/Fonts.h>
#include <platform/ReadingOrder.h>
#include <support/TestSupport.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using platform::ReadingOrder::isolateNumbers;
using platform::ReadingOrder::withoutIsolates;

namespace {

// Left-to-right isolate and pop directional isolate from the Unicode bidirectional algorithm.
const QString LRI = QStringLiteral("\u2066");
const QString PDI = QStringLiteral("\u2069");

// A label in a right-to-left screen, on screen (offscreen), as the app's screens show text.
struct RightToLeftScreen
{
    RightToLeftScreen()
    {
        screen.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QHBoxLayout(&screen);
        label = new QLabel(&screen);
        label->setTextFormat(Qt::PlainText);
        // The app's own font, so the measured positions match what its screens draw.
        label->setFont(platform::Fonts::font(QStringLiteral("IRANSansMobileFaNum-Light"), 14));
        layout->addWidget(label);
        screen.resize(700, 80);
        screen.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    }
    QWidget screen;
    QLabel *label = nullptr;
};

bool leftToRight(const QList<qreal> &positions)
{
    // True only when the positions strictly increase: sorted, with no two equal. For example, 10,
    // 40, 70 passes, while 10, 40, 40 fails.
    return std::is_sorted(positions.cbegin(), positions.cend()) &&
           std::adjacent_find(positions.cbegin(), positions.cend()) == positions.cend();
}

} // namespace

TEST(ReadingOrder, NumbersShownByARightToLeftLabelStandLeftToRightInReadingOrder)
{
    struct Case
    {
        const char *text;
        QStringList groups;   // in reading order
        bool inOrderUnmarked; // how the same text stands without the marks
    };
    // inOrderUnmarked records the plain bidi layout: the hyphen-joined and space-separated card
    // runs do not read left to right, while the IBAN-like text, the thousands separators and the
    // slash date already do.
    const Case cases[] = {
        {"مبلغ را به کارت ۶۰۳۷-۹۹۷۵-۱۲۳۴-۵۶۷۸ به نام فروشگاه واریز کنید.",
         {"۶۰۳۷", "۹۹۷۵", "۱۲۳۴", "۵۶۷۸"},
         false},
        {"شماره کارت 6037 9975 1234 5678 است", {"6037", "9975", "1234", "5678"}, false},
        {"6037 9975 1234 5678", {"6037", "9975", "1234", "5678"}, false},
        {"شبا: IR12 0170 0000 0012 3456 7890 12",
         {"IR12", "0170", "0000", "0012", "3456", "7890", "12"},
         true},
        {"شماره حساب ۰۱۰۵-۸۸۷-۶۶۵۵۴۴-۱ نزد بانک", {"۰۱۰۵", "۸۸۷", "۶۶۵۵۴۴", "۱"}, false},
        {"تلفن پشتیبانی: ۰۲۱-۸۸۷۷۶۶۵۵", {"۰۲۱", "۸۸۷۷۶۶۵۵"}, false},
        {"موجودی : 1,250,000 تومان", {"1", "250", "000"}, true},
        {"جمع کل ۱٬۲۵۰٬۰۰۰ ریال", {"۱", "۲۵۰", "۰۰۰"}, true},
        {"تاریخ ۱۴۰۲/۰۵/۱۲", {"۱۴۰۲", "۰۵", "۱۲"}, true},
        {"تاریخ 2023-08-03", {"2023", "08", "03"}, false},
    };
    RightToLeftScreen shown;
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);

        shown.label->setText(text);
        // groupPositions returns one x position per group it finds, so a size mismatch means a
        // group was not located.
        const QList<qreal> unmarked = testsupport::groupPositions(shown.label, c.groups);
        ASSERT_EQ(unmarked.size(), c.groups.size()) << c.text;
        EXPECT_EQ(leftToRight(unmarked), c.inOrderUnmarked) << c.text;

        shown.label->setText(isolateNumbers(text));
        const QList<qreal> marked = testsupport::groupPositions(shown.label, c.groups);
        ASSERT_EQ(marked.size(), c.groups.size()) << c.text;
        EXPECT_TRUE(leftToRight(marked)) << c.text;
        // Read back through testsupport::plain, the label's marked text must equal the original.
        EXPECT_EQ(testsupport::plain(shown.label->text()), text) << c.text;
        const QFontMetricsF metrics(shown.label->font());
        // Half a pixel of tolerance for rounding in the measured advances.
        EXPECT_NEAR(metrics.horizontalAdvance(shown.label->text()),
                    metrics.horizontalAdvance(text), 0.5)
            << "the marks take no room: " << c.text;
    }
}

TEST(ReadingOrder, OnlyRunsOfSeveralGroupsOutsideLeftToRightTextAreIsolated)
{
    struct Case
    {
        const char *text;
        const char *isolated; // [ and ] stand for the marks
    };
    const Case cases[] = {
        {"کارت ۶۰۳۷-۹۹۷۵", "کارت [۶۰۳۷-۹۹۷۵]"},
        {"۰۹۱۲ ۱۲۳ ۴۵۶۷", "[۰۹۱۲ ۱۲۳ ۴۵۶۷]"},
        {"شبا IR120170000000123456789012.", "شبا [IR120170000000123456789012]."},
        {"ساعت ۱۰:۳۰، ۲٫۵ کیلو", "ساعت [۱۰:۳۰]، [۲٫۵] کیلو"},
        // Separators at the ends, and more than one separator in a row, are not the run's.
        {"قیمت: 1,000 - 2,000.", "قیمت: [1,000] - [2,000]."},
        {"-۱۲-۳۴-", "-[۱۲-۳۴]-"},
        {"۱۴۰۲/۵/۱۲   ۰۹:۰۵", "[۱۴۰۲/۵/۱۲]   [۰۹:۰۵]"},
        // One group reads in order by itself.
        {"شماره سفارش: 1234", "شماره سفارش: 1234"},
        {"۳ عدد", "۳ عدد"},
        // Left-to-right text keeps its numbers: they already stand in order there.
        {"Visa 6037 9975 1234", "Visa 6037 9975 1234"},
        {"مدل SM-A546 با کد 12-34", "مدل SM-A546 با کد [12-34]"},
        {"کد A1B2-33-44", "کد A1B2-33-44"},
        {"کد ۱۲-۳۴abc", "کد ۱۲-۳۴abc"},
        {"XIR12 34", "XIR12 34"},
        // Runs after runs: each takes the direction of the text before the first.
        {"Visa 12-34 ; 56-78 ; 90-12", "Visa 12-34 ; 56-78 ; 90-12"},
        {"کد 12-34 ; 56-78 ; 90-12", "کد [12-34] ; [56-78] ; [90-12]"},
        {"[a 12-34] 56-78 ; 90-12", "[a 12-34] [56-78] ; [90-12]"},
        // Isolated once only.
        {"کارت [۶۰۳۷-۹۹۷۵]", "کارت [۶۰۳۷-۹۹۷۵]"},
        {"", ""},
    };
    for (const Case &c : cases) {
        const auto marks = [](const char *text) {
            // [ becomes LRI and ] becomes PDI, so the cases stay readable.
            return QString::fromUtf8(text).replace(u'[', LRI).replace(u']', PDI);
        };
        EXPECT_EQ(isolateNumbers(marks(c.text)), marks(c.isolated)) << c.text;
        // Stripping the marks gives the same text whether or not isolateNumbers added them, so
        // isolateNumbers only inserts marks.
        EXPECT_EQ(withoutIsolates(marks(c.isolated)), withoutIsolates(marks(c.text))) << c.text;
    }
}
