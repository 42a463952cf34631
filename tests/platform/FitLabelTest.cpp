/*
 * Checks how FitLabel fits a single line into its width. A text that fits is left alone. One
 * slightly too wide gets a smaller fittedFont, while text() and font() keep what was set. One far
 * too wide shrinks only down to a floor and is then elided in shownText(). Shown builds a centred
 * right-to-left label, black on white, sized to the given width and its own size-hint height, so
 * the pixel test can look for ink that is not white.
 */
#include <platform/FitLabel.h>
#include <platform/Fonts.h>

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using platform::FitLabel;

namespace {

// The title is long enough that at 120 or 150 pixels even the floor font cannot fit it, which
// forces elision.
const QString kLongTitle =
    QStringLiteral("گوشی هوشمند سامسونگ گلکسی مدل A54 دو سیم کارت ظرفیت ۲۵۶ گیگابایت");

QFont appFont(int pointSize)
{
    return platform::Fonts::font(QStringLiteral("IRANSansMobileFaNum-Light"), pointSize);
}

qreal widthOf(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// A right-to-left label of the given font and width, black on white.
struct Shown
{
    Shown(int pointSize, int width, const QString &text)
        : label(text)
    {
        label.setLayoutDirection(Qt::RightToLeft);
        label.setAlignment(Qt::AlignCenter);
        label.setFont(appFont(pointSize));
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Window, Qt::white);
        label.setPalette(palette);
        label.setAutoFillBackground(true);
        label.resize(width, label.sizeHint().height());
    }
    FitLabel label;
};

// The check is for exact white, so any antialiased pixel counts as ink.
bool columnIsBlank(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) != QColor(Qt::white))
            return false;
    }
    return true;
}

} // namespace

TEST(FitLabel, ATextThatFitsIsDrawnWholeInTheFullFont)
{
    Shown shown(12, 400, QStringLiteral("کتاب"));
    EXPECT_EQ(shown.label.fittedFont(), shown.label.font());
    EXPECT_EQ(shown.label.shownText(), QStringLiteral("کتاب"));
    EXPECT_FALSE(shown.label.isElided());
}

TEST(FitLabel, ATextALittleTooWideShrinksAndStaysWhole)
{
    const QFont full = appFont(12);
    // At 85 percent of the full width the needed scale is about 0.85. The test expects this to
    // stay at or above DefaultMinimumScale, so shrinking alone is enough.
    const int width = int(widthOf(full, kLongTitle) * 0.85);
    Shown shown(12, width, kLongTitle);

    EXPECT_LT(shown.label.fittedFont().pointSizeF(), 12);
    EXPECT_GE(shown.label.fittedFont().pointSizeF(), 12 * FitLabel::DefaultMinimumScale);
    EXPECT_EQ(shown.label.shownText(), kLongTitle);
    EXPECT_LE(widthOf(shown.label.fittedFont(), kLongTitle), width);
    // What the label holds stays the whole text in its full font.
    EXPECT_EQ(shown.label.text(), kLongTitle);
    EXPECT_EQ(shown.label.font().pointSizeF(), 12);
}

TEST(FitLabel, ShrinkingStopsAtAReadableSizeAndTheRestIsElided)
{
    // Together the rows describe the floor: 70 percent of the size, raised to 9 points, but never
    // above the size itself. For example, 12 gives 8.4, raised to 9, and 8 gives 9, capped back to
    // 8.
    const struct
    {
        int pointSize;
        qreal smallest;
    } cases[] = {
        {20, 14}, // seventy percent of the font
        {12, 9},  // never below 9 points
        {11, 9},
        {8, 8}, // a font smaller than that is not made smaller still
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pointSize);
        Shown shown(c.pointSize, 120, kLongTitle);
        EXPECT_EQ(shown.label.fittedFont().pointSizeF(), c.smallest);
        EXPECT_TRUE(shown.label.isElided());
        EXPECT_LT(shown.label.shownText().size(), kLongTitle.size());
        // Even elided, the shown text fits the width in the fitted font.
        EXPECT_LE(widthOf(shown.label.fittedFont(), shown.label.shownText()), 120);
    }
}

TEST(FitLabel, AWiderLabelShowsTheWholeTextAgain)
{
    Shown shown(12, 120, kLongTitle);
    ASSERT_TRUE(shown.label.isElided());
    // The extra 10 pixels cover the truncation of the measured width. Resizing alone must refit
    // the label back to the full font.
    shown.label.resize(int(widthOf(appFont(12), kLongTitle)) + 10, shown.label.height());
    EXPECT_FALSE(shown.label.isElided());
    EXPECT_EQ(shown.label.fittedFont().pointSizeF(), 12);
}

TEST(FitLabel, AsksTheSameHeightForEveryText)
{
    FitLabel label;
    label.setFont(appFont(12));
    // The hint's height depends only on the font, so texts with descenders or digits ask for the
    // same height.
    const int height = label.sizeHint().height();
    EXPECT_GT(height, 0);
    for (const QString &text : {QStringLiteral("کتاب"), kLongTitle, QStringLiteral("Agjpy"),
                                QStringLiteral("1,500,000 تومان")}) {
        label.setText(text);
        EXPECT_EQ(label.sizeHint().height(), height) << text.toStdString();
    }
}

TEST(FitLabel, AnElidedTextIsDrawnInsideTheLabelWithRoomOnBothSides)
{
    Shown shown(12, 150, kLongTitle);
    shown.label.show();
    const QImage image = shown.label.grab().toImage();
    ASSERT_EQ(image.width(), 150);
    // Blank first and last columns mean the elided line keeps a margin inside the label. The loop
    // below stops at the first column with ink.
    EXPECT_TRUE(columnIsBlank(image, 0));
    EXPECT_TRUE(columnIsBlank(image, image.width() - 1));
    bool ink = false;
    for (int x = 1; x < image.width() - 1 && !ink; ++x)
        ink = !columnIsBlank(image, x);
    EXPECT_TRUE(ink);
    // The ink of the line is not cut at the top or the bottom either.
    bool edgesBlank = true;
    // The top and bottom pixel rows must also be all white, so no glyph is cut off vertically.
    for (int x = 0; x < image.width(); ++x) {
        edgesBlank = edgesBlank && image.pixelColor(x, 0) == QColor(Qt::white) &&
                     image.pixelColor(x, image.height() - 1) == QColor(Qt::white);
    }
    EXPECT_TRUE(edgesBlank);
}
