/*
 * Checks that a FlatLook paints and sizes a widget the way a matching Qt style sheet would. Each
 * LookCase pairs a style sheet with the look meant to replace it. draw renders one button on an
 * off-screen white host, styled by either one, and differingPixels counts the pixels whose colours
 * differ between the two pictures. The first test runs every case in three states and two layout
 * directions, comparing size hints and pictures. The second test renders a panel with a child
 * label, checks its fill, corner and text colour, and checks that FlatLook::of finds nothing once
 * the panel is deleted.
 */
#include <platform/FlatLook.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace platform;

namespace {

// Neither colour is white, so both the fill and the title show up as differences against the white
// host.
const QColor kFill(0x12, 0x80, 0x70);
const QColor kTitle(0xff, 0xee, 0x10);

// Writes the colour as a style sheet rgba() value with alpha on the 0–255 scale; kFill becomes
// "rgba(18, 128, 112, 255)".
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// In draw, Disabled becomes setEnabled(false) and Pressed becomes setDown(true); Normal sets
// neither.
enum class State { Normal, Disabled, Pressed };

// Holds the rendered host and the button's size hint, read before draw forces the button's
// geometry.
struct Drawn
{
    QImage image;
    QSize hint;
};

// The button on a white host, in the state and direction given, styled by the function.
Drawn draw(const std::function<void(QAbstractButton *)> &style, State state,
           Qt::LayoutDirection direction, bool tool = false)
{
    // The host lives on the stack and owns the button, so both are destroyed on return; only the
    // image and hint are returned.
    QWidget host;
    host.setLayoutDirection(direction);
    host.resize(260, 70);
    QAbstractButton *button = nullptr;
    if (tool) {
        auto *t = new QToolButton(&host);
        t->setAutoRaise(true);
        button = t;
    } else {
        button = new QPushButton(&host);
    }
    button->setText(QStringLiteral("افزودن به سبد"));
    // The app gives every button its font.
    QFont font = QApplication::font();
    // Both drawings start from the same 12-point font, so any difference comes from the sheet or
    // look passed in as style.
    font.setPointSize(12);
    button->setFont(font);
    // Styling runs before the enabled and down states are set, so the sheet or look has to follow
    // later state changes.
    style(button);
    button->setEnabled(state != State::Disabled);
    button->setDown(state == State::Pressed);
    // The hint is taken before the fixed 220×50 geometry is set. That geometry is the same in both
    // drawings, so the pictures line up pixel for pixel.
    const QSize hint = button->sizeHint();
    button->setGeometry(10, 10, 220, 50);
    // show() polishes the host and button, which applies a style sheet, without putting a window
    // on the screen.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
    // Filling first means any pixel the host leaves unpainted is white in both pictures, not
    // uninitialised memory.
    image.fill(Qt::white);
    host.render(&image);
    return {image, hint};
}

// Counts pixels where any RGB channel differs at all; alpha is ignored. For example, (10,20,30)
// against (10,21,30) gives d = 1, so the pixel counts. Both images must be at least a's size; here
// both are the 260×70 host.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            count += d > 0 ? 1 : 0;
        }
    }
    return count;
}

// One comparison case: a style sheet and the look expected to draw and size the button the same
// way.
struct LookCase
{
    const char *name;
    QString styleSheet; // what the look replaces
    FlatLook look;
    bool tool = false;
    int cornerPixels = 0; // antialiased outline corners may differ by this many pixels
};

// A style sheet makes a tool button 3 points larger each way than its content and padding (a
// quirk of Qt's engine); a look sizes it to them.
const QSize kToolQuirk(3, 3);

// Runs the setter on a default FlatLook, so each case lists only the fields it changes and the
// rest keep their defaults.
FlatLook look(const std::function<void(FlatLook &)> &set)
{
    FlatLook l;
    set(l);
    return l;
}

} // namespace

// Each look draws and sizes a button as the style sheet it stands for, in every state and in
// both directions; Qt's style sheet engine is the reference.
TEST(FlatLook, DrawsAndSizesAButtonAsTheStyleSheetItStandsFor)
{
    // darker(115) divides the brightness by 1.15, giving a pressed fill close to kFill but still
    // distinct from it.
    const QColor pressed = kFill.darker(115);
    // The title colour at alpha 140, so the disabled title blends with the fill under it.
    const QColor faint(kTitle.red(), kTitle.green(), kTitle.blue(), 140);
    const std::vector<LookCase> cases = {
        {"coloured, pressed and disabled states",
         QStringLiteral("QAbstractButton { border: none; border-radius: 0; padding: 6px 10px;"
                        " background: %1; color: %2; }"
                        "QAbstractButton:pressed { background: %3; }"
                        "QAbstractButton:disabled { color: %4; }")
             .arg(rgba(kFill), rgba(kTitle), rgba(pressed), rgba(faint)),
         look([&](FlatLook &l) {
             l.background = kFill;
             l.pressedBackground = pressed;
             l.title = kTitle;
             l.disabledTitle = faint;
             // QMargins takes left, top, right, bottom, so the sheet's "6px 10px" (vertical, then
             // horizontal) becomes (10, 6, 10, 6).
             l.padding = QMargins(10, 6, 10, 6);
         })},
        {"rounded with side padding",
         QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                        " border-radius: 5px; padding: 0 12px; }")
             .arg(rgba(kFill), rgba(kTitle)),
         look([](FlatLook &l) {
             l.background = kFill;
             l.title = kTitle;
             l.radius = 5;
             l.padding = QMargins(12, 0, 12, 0);
         })},
        {"padding on one side (leading in either direction)",
         QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                        " border-radius: 5px; padding-top: 5px; padding-left: 39px; }")
             .arg(rgba(kFill), rgba(kTitle)),
         look([](FlatLook &l) {
             l.background = kFill;
             l.title = kTitle;
             l.radius = 5;
             // Left 39 and top 5, as padding-left and padding-top. Both directions are compared,
             // so the look must put this padding wherever the sheet puts it in right-to-left
             // layout too.
             l.padding = QMargins(39, 5, 0, 0);
         })},
        {"title only",
         QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
             .arg(rgba(kTitle)),
         look([](FlatLook &l) { l.title = kTitle; })},
        {"title in the palette's colour",
         QStringLiteral("QPushButton { border: none; background: transparent; }"), FlatLook()},
        {"outlined",
         QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                        " border-radius: 4px; }")
             .arg(rgba(kFill)),
         look([](FlatLook &l) {
             l.background = Qt::white;
             l.title = kFill;
             l.border = kFill;
             l.borderWidth = 1;
             l.radius = 4;
         }),
         false, 48},
        {"outlined, paler while disabled",
         QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 4px; color: %1;"
                        " background: white; padding: 4px 10px; }"
                        "QPushButton:disabled { border-color: #BBBBBB; color: #999999; }")
             .arg(kFill.name()),
         look([](FlatLook &l) {
             l.background = Qt::white;
             l.title = kFill;
             l.disabledTitle = QColor(0x99, 0x99, 0x99);
             l.border = kFill;
             l.disabledBorder = QColor(0xBB, 0xBB, 0xBB);
             l.borderWidth = 1;
             l.radius = 4;
             l.padding = QMargins(10, 4, 10, 4);
         }),
         false, 48},
        {"tool button",
         QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                        " padding: 0px; }")
             .arg(rgba(kTitle)),
         look([](FlatLook &l) { l.title = kTitle; }), true},
    };
    // 8 cases × 3 states × 2 directions gives 48 sheet-versus-look comparisons, each labelled by
    // SCOPED_TRACE with the state and direction as integers.
    for (const LookCase &c : cases) {
        for (State state : {State::Normal, State::Disabled, State::Pressed}) {
            for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
                SCOPED_TRACE(::testing::Message() << c.name << ", state " << int(state)
                                                  << ", direction " << int(direction));
                const Drawn sheet =
                    draw([&](QAbstractButton *b) { b->setStyleSheet(c.styleSheet); }, state,
                         direction, c.tool);
                const Drawn flat =
                    draw([&](QAbstractButton *b) { c.look.applyTo(b); }, state, direction, c.tool);
                // The sheet's hint is 3×3 larger for a tool button, so the look's hint is raised
                // by that amount before the two must be equal.
                EXPECT_EQ(flat.hint + (c.tool ? kToolQuirk : QSize(0, 0)), sheet.hint);
                // Outside the allowed corner pixels, every pixel of the two pictures must be
                // identical.
                EXPECT_LE(differingPixels(flat.image, sheet.image), c.cornerPixels);
            }
        }
    }
}

// A panel's shape lies under its children, which take its text colour; a new look replaces the
// old one, and a look goes with its widget.
TEST(FlatLook, PaintsAPanelUnderItsChildrenAndGoesWithTheWidget)
{
    // Host coordinates: the panel covers x 10–109 and y 10–49, and the label inside it covers x
    // 50–69 and y 15–44.
    QWidget host;
    host.resize(120, 60);
    auto *panel = new QWidget(&host);
    panel->setGeometry(10, 10, 100, 40);
    auto *label = new QLabel(QStringLiteral("۳"), panel);
    label->setGeometry(40, 5, 20, 30);

    // A first look is applied and then replaced; FlatLook::of must report the second one's
    // background.
    FlatLook first;
    first.background = Qt::red;
    first.applyTo(panel);
    FlatLook second;
    second.background = kFill;
    second.title = Qt::white; // the children's text
    second.radius = 6;
    second.applyTo(panel);
    ASSERT_NE(FlatLook::of(panel), nullptr);
    EXPECT_EQ(FlatLook::of(panel)->background, kFill);

    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    host.render(&image);
    // (20,30) in the host is (10,20) in the panel: inside the fill, clear of the rounded corners
    // and of the label.
    EXPECT_EQ(image.pixelColor(20, 30), kFill);                                  // the fill
    // (10,10) is the panel's top-left pixel. With radius 6 it lies outside the rounded shape, so
    // the host's window colour shows there.
    EXPECT_EQ(image.pixelColor(10, 10), host.palette().color(QPalette::Window)); // a round corner
    bool textOnTop = false;
    // Scans the label's area in host coordinates (x 50–69, y 15–44) for at least one pure white
    // pixel of the label's text.
    for (int y = 15; y < 45; ++y) {
        for (int x = 50; x < 70; ++x)
            textOnTop = textOnTop || image.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(textOnTop);

    // Only the address is kept, to look it up after deletion; the test never dereferences it.
    const QWidget *gone = panel;
    delete panel;
    EXPECT_EQ(FlatLook::of(gone), nullptr);
}
