/*
 * Checks Toasts, the app-level helper, against the platform toast layer, which a ToastRecorder
 * captures while it lives. The shared kind takes its background and text colours from the
 * action-bar keys of the stored settings document and uses the app font at 12. The Screen kind
 * ignores those colours and uses white system text at 14 on a fixed translucent blue. Durations
 * come from Toasts::ShortMs (2000) and Toasts::LongMs (3500), and the tests read back each
 * recorded entry's text, colours, font and duration in the order the toasts were shown.
 */
#include <core/Toasts.h>

#include <core/AppSetting.h>

#include <platform/Fonts.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Stores a settings document with the action bar's background and text colours.
void useActionBarColours(const QString &background, const QString &text)
{
    // The four placeholders are filled in order: background key, its value, text key, its value.
    // Values are six hex digits with no leading hash, so 102030 becomes QColor(0x10, 0x20, 0x30)
    // and ffffff becomes white.
    AppSetting().UpdateSetting(
        QStringLiteral(R"({"shop_setting":[{"key":"%1","value":"%2"},{"key":"%3","value":"%4"}]})")
            .arg(colorKeyText(ColorKey::GeneralActionBarBg), background,
                 colorKeyText(ColorKey::GeneralActionBarText), text));
}

} // namespace

TEST(Toasts, SharedKindUsesTheActionBarColoursForTwoSeconds)
{
    useActionBarColours(QStringLiteral("102030"), QStringLiteral("ffffff"));
    // Toasts shown after this point are kept in entries() in the order they were shown, which is
    // why the indexes below match the call order.
    platform::ToastRecorder toasts;
    Toasts::show("سلام");
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_EQ(toasts.entries()[0].text, "سلام");
    EXPECT_EQ(toasts.entries()[0].backgroundColor, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(toasts.entries()[0].textColor, QColor(Qt::white));
    EXPECT_EQ(toasts.entries()[0].durationMs, 2000);
}

TEST(Toasts, LastTwoSecondsOrThreeAndAHalfWhenLong)
{
    useActionBarColours(QStringLiteral("010203"), QStringLiteral("f0f1f2"));
    platform::ToastRecorder toasts;
    const QFont font("Noto Sans Arabic", 14);
    // Direct platform calls carry their own font, colour and duration; only the Toasts::show call
    // below reads the stored action-bar colours.
    platform::Toast::show("کوتاه", Qt::white, font, QColor(0, 51, 127, 204), Toasts::ShortMs);
    platform::Toast::show("بلند", Qt::white, font, QColor(0, 51, 127, 204), Toasts::LongMs);
    // With no duration argument the shared toast is short, 2000 ms.
    Toasts::show("مشترک");

    ASSERT_EQ(toasts.entries().size(), 3u);
    EXPECT_EQ(toasts.entries()[0].durationMs, 2000);
    EXPECT_EQ(toasts.entries()[0].font, font);
    EXPECT_EQ(toasts.entries()[0].backgroundColor, QColor(0, 51, 127, 204));
    EXPECT_EQ(toasts.entries()[1].durationMs, 3500);
    EXPECT_EQ(toasts.entries()[1].text, "بلند");
    // The shared toast: action-bar colours and the app font at 12, short.
    const platform::ToastEntry &shared = toasts.entries()[2];
    EXPECT_EQ(shared.text, "مشترک");
    EXPECT_EQ(shared.textColor, QColor(0xf0, 0xf1, 0xf2));
    EXPECT_EQ(shared.backgroundColor, QColor(0x01, 0x02, 0x03));
    // The font is compared with what AppSetting reports at size 12, so it follows whatever app
    // face is configured.
    EXPECT_EQ(shared.font, AppSetting().getFont(12));
    EXPECT_EQ(shared.durationMs, 2000);
}

TEST(Toasts, ScreenKindShowsWhiteSystemTextAtFourteenOnTranslucentDeepBlueForTwoSeconds)
{
    // Captured before the app font name is changed, so the expected family is the system one.
    const QFont system = QApplication::font();
    // The system font, also once the app's face is the application's default.
    platform::Fonts::setAppFontName(QStringLiteral("Nazanin"));
    platform::ToastRecorder toasts;
    Toasts::show(QStringLiteral("لطفا وارد شوید"), ToastKind::Screen);
    // A duration passed to the Screen kind is used as given, as the second entry's check shows.
    Toasts::show(QStringLiteral("x"), ToastKind::Screen, Toasts::LongMs);

    ASSERT_EQ(toasts.entries().size(), 2u);
    const platform::ToastEntry &toast = toasts.entries()[0];
    EXPECT_EQ(toast.text, QStringLiteral("لطفا وارد شوید"));
    EXPECT_EQ(toast.textColor, QColor(Qt::white));
    EXPECT_EQ(toast.backgroundColor, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f));
    EXPECT_EQ(toast.font.pointSize(), 14);
    EXPECT_EQ(toast.font.family(), system.family());
    EXPECT_EQ(toast.durationMs, 2000);
    EXPECT_EQ(toasts.entries()[1].durationMs, platform::Toast::LongMs);
    // Resets the app font name so later tests get the default face again.
    platform::Fonts::setAppFontName(QString());
}
