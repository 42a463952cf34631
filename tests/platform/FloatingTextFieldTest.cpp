/*
 * Drives FloatingTextField inside a real, active right-to-left window and checks both what the
 * user sees and which signals fire. Form builds a window of numbered fields. type sends keys one
 * character at a time. topmostInk, rowsOf, anyPixelOf and inkColumns read each field's grabbed
 * picture against the white window background. The tests cover where the placeholder, caption and
 * error line are drawn, the floating placeholder, the underline's tint and error colours, input
 * kinds, the return key, the Done bar, focus moving to other windows, and scrolling a focused
 * field into view. Many checks wait with testsupport::waitUntil because the field animates.
 */
#include <platform/FloatingTextField.h>
#include <platform/Fonts.h>
#include <platform/LinearLayout.h>

#include <support/TestSupport.h>

#include <QImage>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::FloatingTextField;
using Kind = FloatingTextField::InputKind;
using Return = FloatingTextField::ReturnAction;

namespace {

// The pixel helpers treat any colour other than this one as ink, so Form paints its window with
// exactly this colour.
const QColor kBackground(Qt::white);

// A right-to-left form window of fields, shown and active, as a customer meets it.
struct Form
{
    // Builds count fields whose placeholders are numbered from 1, in a 375×667 vertical layout. A
    // trailing stretch keeps the fields at their hinted heights at the top. The constructor waits
    // until the window is active and then pumps events, so every test starts with a shown, active
    // form.
    explicit Form(int count)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kBackground);
        window.setPalette(palette);
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < count; ++i) {
            // The placeholder texts double as field names; EnterDoesWhatTheReturnKeySays records
            // its journal under them.
            auto *field = new FloatingTextField(QStringLiteral("فیلد %1").arg(i + 1));
            field->setFont(platform::Fonts::font(QStringLiteral("IRANSansMobileFaNum-Light"), 12));
            layout->addWidget(field);
            fields.append(field);
        }
        layout->addStretch(1);
        window.resize(375, 667);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        testsupport::pump();
    }
    FloatingTextField *operator[](int i) const { return fields.at(i); }
    // The field the window's focus is on, if any.
    QWidget *focused() const
    {
        // focusWidget can still name a widget that has lost the focus, for example when another
        // window is active, so hasFocus is checked before it is returned.
        QWidget *w = window.focusWidget();
        return w && w->hasFocus() ? w : nullptr;
    }

    QWidget window;
    QList<FloatingTextField *> fields;
};

// Types the text one key at a time, Persian letters and digits included.
void type(QWidget *field, const QString &text)
{
    // ASCII letters and digits are sent with their Qt::Key code (Qt::Key_A equals 'A'). Everything
    // else, including spaces, punctuation and Persian characters, is sent as Key_unknown carrying
    // the character as text. For example, 'b' becomes Key_B with text "b", and '@' becomes
    // Key_unknown with text "@".
    for (const QChar c : text) {
        const bool ascii = c.unicode() < 0x80 && c.isLetterOrNumber();
        const auto key = ascii ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
    }
}

// The topmost row of the field's picture that is not background.
int topmostInk(FloatingTextField *field)
{
    // Reads rows from the top, left to right, and returns the first row holding a non-background
    // pixel. A blank picture returns the image height.
    const QImage image = field->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kBackground)
                return y;
        }
    }
    return image.height();
}

// The rows of the field's picture in which most pixels have the colour.
QList<int> rowsOf(FloatingTextField *field, const QColor &color)
{
    // A row counts only when more than half its pixels match exactly; in a 300-pixel-wide picture
    // that is 151 pixels. This finds the full-width underline and ignores text glyphs of the same
    // colour.
    const QImage image = field->grab().toImage();
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int hits = 0;
        for (int x = 0; x < image.width(); ++x)
            hits += image.pixelColor(x, y) == color;
        if (hits > image.width() / 2)
            rows.append(y);
    }
    return rows;
}

// Any single exact match counts; used to tell when a faded-out error message has fully gone.
bool anyPixelOf(FloatingTextField *field, const QColor &color)
{
    const QImage image = field->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

// The leftmost and rightmost columns of the field's ink, the line under the text left out.
std::pair<int, int> inkColumns(FloatingTextField *field)
{
    // Rows with more than half their pixels inked are taken to be the underline and skipped, as
    // are blank rows. With no ink at all the result is (width, -1).
    const QImage image = field->grab().toImage();
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        QList<int> row;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kBackground)
                row.append(x);
        }
        if (row.isEmpty() || row.size() > image.width() / 2)
            continue; // nothing, or the line
        left = std::min(left, row.first());
        right = std::max(right, row.last());
    }
    return {left, right};
}

} // namespace

TEST(FloatingTextField, ThePlaceholderTheCaptionAndTheErrorLineStartAtTheRightEdgeAsTheTextDoes)
{
    // As the field comes, and aligned as screens align it ("right", as the preview's sign-in
    // screen does, and "left"): right to left all the same.
    for (const Qt::Alignment alignment :
         {Qt::Alignment(), Qt::Alignment(Qt::AlignRight), Qt::Alignment(Qt::AlignLeft)}) {
        // A fresh form for each alignment, so one alignment's settings never carry into the next.
        Form form(1);
        FloatingTextField *field = form[0];
        // With animation off, each grab shows the final position at once.
        field->setAnimated(false);
        if (alignment)
            field->setAlignment(alignment);
        const int width = field->width();
        // Ink must reach within 12 pixels of the right edge and must not begin in the left third.
        const auto startsAtTheRight = [&](const char *state) {
            const auto [left, right] = inkColumns(field);
            EXPECT_GT(right, width - 12) << state << " " << int(alignment);
            EXPECT_GT(left, width / 3) << state << " " << int(alignment);
        };
        startsAtTheRight("placeholder");
        // One Latin and one Persian text, so both scripts must start at the right edge.
        for (const QString &text : {QStringLiteral("reza@example.com"), QStringLiteral("رضا")}) {
            field->setText(text);
            startsAtTheRight("caption and text");
        }
        // Clearing first means only the placeholder and the error line are drawn in this last
        // check.
        field->clear();
        field->setErrorText(QStringLiteral("ایمیل معتبر نیست"));
        startsAtTheRight("error line");
    }
}

TEST(FloatingTextField, ThePlaceholderFloatsAboveWhileTheFieldIsEditedOrHoldsAText)
{
    Form form(2);
    FloatingTextField *name = form[0];
    QSignalSpy began(name, &FloatingTextField::editingBegan);
    QSignalSpy ended(name, &FloatingTextField::editingEnded);
    // The window's activation does not start editing its first field.
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_TRUE(began.isEmpty());
    // The baseline is the topmost ink while the placeholder rests inside the empty, unfocused
    // field.
    const int lowered = topmostInk(name);
    EXPECT_FALSE(name->isPlaceholderFloating());

    // A click at the centre focuses the field, which must emit editingBegan once and float the
    // placeholder at once; the drawing follows later.
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(began.size(), 1);
    EXPECT_TRUE(name->isPlaceholderFloating());
    // The placeholder is drawn higher up once its animation has run.
    EXPECT_TRUE(testsupport::waitUntil([&] { return topmostInk(name) < lowered - 5; }));

    // Tab moves the focus to the second field, which ends editing on the first and lowers its
    // placeholder again.
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_TRUE(form[1]->hasFocus());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(name->isPlaceholderFloating());
    EXPECT_TRUE(testsupport::waitUntil([&] { return topmostInk(name) == lowered; }));

    // Text typed into the second field keeps its placeholder floating after the focus leaves.
    type(form[1], QStringLiteral("رضا"));
    QTest::keyClick(form[1], Qt::Key_Tab);
    EXPECT_FALSE(form[1]->hasFocus());
    EXPECT_TRUE(form[1]->isPlaceholderFloating());
    EXPECT_EQ(form[1]->text(), QStringLiteral("رضا"));

    // A text set by the screen floats the placeholder too.
    name->setText(QStringLiteral("علی"));
    EXPECT_TRUE(name->isPlaceholderFloating());
}

TEST(FloatingTextField, TextIsRightAlignedWhateverItsDirection)
{
    Form form(1);
    // One click to focus; clear() between texts keeps the focus.
    QTest::mouseClick(form[0], Qt::LeftButton, {}, form[0]->rect().center());
    for (const QString &text : {QStringLiteral("abc"), QStringLiteral("سلام")}) {
        form[0]->clear();
        type(form[0], text);
        // After short text the caret must sit in the rightmost quarter, for Latin and Persian text
        // alike.
        EXPECT_GT(form[0]->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  form[0]->width() * 3 / 4)
            << text.toStdString();
    }
}

TEST(FloatingTextField, TheLineTakesTheTintWhileEditingAndTheErrorColourWithAnError)
{
    Form form(2);
    FloatingTextField *field = form[0];
    const QColor tint(0, 0, 255);
    const QColor error(255, 0, 0);
    field->setTintColor(tint);
    field->setErrorColor(error);
    // Saved so the test can later confirm that showing an error does not make the field taller.
    const int height = field->sizeHint().height();
    // Before editing starts, no row of the picture is mostly the tint colour.
    EXPECT_TRUE(rowsOf(field, tint).isEmpty());

    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    // The rows the tinted underline takes while editing; later checks compare against them.
    const QList<int> line = rowsOf(field, tint);
    ASSERT_FALSE(line.isEmpty());

    field->setErrorText(QStringLiteral("نام را وارد کنید"));
    // The error colour must take over exactly the underline's rows.
    EXPECT_EQ(rowsOf(field, error), line);
    // The message fades in under the line; the field keeps its height.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        const QImage image = field->grab().toImage();
        // Searches from two rows below the underline for the error message's pixels.
        for (int y = line.last() + 2; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == error)
                    return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(field->sizeHint().height(), height);

    // Clearing the error while still editing brings back the tinted underline in the same rows.
    field->setErrorText(QString());
    EXPECT_FALSE(field->hasError());
    EXPECT_EQ(rowsOf(field, tint), line);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !anyPixelOf(field, error); }));

    // Leaving the field removes the tint from the underline.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(rowsOf(field, tint).isEmpty());
}

TEST(FloatingTextField, InputKindsGiveTheirHintsAndAcceptOnlyWhatFits)
{
    // Each case pairs the keys typed with the text the field must keep. For example, Phone turns
    // "۰۹۱۲ 34a5" into "0912345": digits are kept, Persian ones written as ASCII, and the space
    // and the letter are dropped. Decimal turns the Persian decimal separator into '.' and drops
    // the second '.' and the 'x'.
    const struct
    {
        Kind kind;
        QString typed;
        QString text;
        Qt::InputMethodHint hint;
    } cases[] = {
        {Kind::Text, QStringLiteral("سلام 1"), QStringLiteral("سلام 1"), Qt::ImhNone},
        {Kind::Email, QStringLiteral("a b@c.ir"), QStringLiteral("ab@c.ir"),
         Qt::ImhEmailCharactersOnly},
        {Kind::Phone, QStringLiteral("۰۹۱۲ 34a5"), QStringLiteral("0912345"),
         Qt::ImhDialableCharactersOnly},
        {Kind::Number, QStringLiteral("12.5-٣"), QStringLiteral("1253"), Qt::ImhDigitsOnly},
        {Kind::Decimal, QStringLiteral("۱۲٫۵.3x"), QStringLiteral("12.53"),
         Qt::ImhFormattedNumbersOnly},
        {Kind::Secure, QStringLiteral("a b"), QStringLiteral("a b"), Qt::ImhHiddenText},
    };
    Form form(1);
    FloatingTextField *field = form[0];
    // One focus serves every case; setInputKind and clear() are called between cases without
    // leaving the field.
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        field->setInputKind(c.kind);
        field->clear();
        type(field, c.typed);
        EXPECT_EQ(field->text(), c.text);
        // Text must have no hints at all; the other kinds need their hint set, possibly alongside
        // others.
        EXPECT_TRUE(c.hint == Qt::ImhNone ? field->inputMethodHints() == Qt::ImhNone
                                          : bool(field->inputMethodHints() & c.hint));
        EXPECT_EQ(field->echoMode() == QLineEdit::Password, c.kind == Kind::Secure);
    }
    // The last case is Secure, so the field shows masked characters rather than "a b".
    EXPECT_NE(field->displayText(), field->text());
}

TEST(FloatingTextField, EnterDoesWhatTheReturnKeySays)
{
    Form form(5);
    QStringList journal;
    // Each field records its ended and sent signals under its placeholder, so the journal shows
    // the order across fields.
    for (FloatingTextField *field : form.fields) {
        QObject::connect(field, &FloatingTextField::editingEnded, field,
                         [&journal, field] { journal << field->placeholderText() + " ended"; });
        QObject::connect(field, &FloatingTextField::submitted, field,
                         [&journal, field] { journal << field->placeholderText() + " sent"; });
    }
    form[0]->setReturnAction(Return::Next);
    form[1]->setEnabled(false); // skipped by Next
    form[2]->setReturnAction(Return::Next);
    form[2]->setNextField(form[4]); // chosen by the screen
    form[4]->setReturnAction(Return::Submit);

    QTest::mouseClick(form[0], Qt::LeftButton, {}, form[0]->rect().center());
    // Return on the first field skips the disabled second field and focuses the third, the next
    // enabled one.
    QTest::keyClick(form[0], Qt::Key_Return);
    EXPECT_TRUE(form[2]->hasFocus());
    // Keypad Enter must behave like Return; the third field's Next goes to the fifth, which the
    // screen chose.
    QTest::keyClick(form[2], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form[4]->hasFocus());
    // Submit on the fifth field leaves it, emitting editingEnded before submitted, as the
    // journal's last two entries show.
    QTest::keyClick(form[4], Qt::Key_Return);
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_EQ(journal,
              QStringList({"فیلد 1 ended", "فیلد 3 ended", "فیلد 5 ended", "فیلد 5 sent"}));

    // Done (the default) leaves the field; Next from the last field leaves it too.
    QTest::mouseClick(form[3], Qt::LeftButton, {}, form[3]->rect().center());
    // The fourth field keeps the default Done action, so Return just leaves it.
    QTest::keyClick(form[3], Qt::Key_Return);
    EXPECT_EQ(form.focused(), nullptr);
    form[4]->setReturnAction(Return::Next);
    QTest::mouseClick(form[4], Qt::LeftButton, {}, form[4]->rect().center());
    QTest::keyClick(form[4], Qt::Key_Return);
    EXPECT_FALSE(form[4]->hasFocus());
}

TEST(FloatingTextField, TheDoneBarAndTheFormsDoneButtonLeaveTheField)
{
    Form form(2);
    // Only the first field has a Done bar, so Escape ends editing there and not on the second
    // field.
    form[0]->setHasDoneBar(true);
    QSignalSpy ended(form[0], &FloatingTextField::editingEnded);

    QTest::mouseClick(form[0], Qt::LeftButton, {}, form[0]->rect().center());
    QTest::keyClick(form[0], Qt::Key_Escape);
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_EQ(ended.size(), 1);

    // Without a Done bar Escape is not the field's.
    QTest::mouseClick(form[1], Qt::LeftButton, {}, form[1]->rect().center());
    QTest::keyClick(form[1], Qt::Key_Escape);
    EXPECT_TRUE(form[1]->hasFocus());

    QSignalSpy secondEnded(form[1], &FloatingTextField::editingEnded);
    // Called on the window, endEditing must end editing in the field inside it; the field is
    // empty, so its placeholder drops back.
    FloatingTextField::endEditing(&form.window);
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_EQ(secondEnded.size(), 1);
    EXPECT_FALSE(form[1]->isPlaceholderFloating());
}

TEST(FloatingTextField, AnotherWindowTakingTheFocusDoesNotEndTheEditing)
{
    Form form(2);
    QSignalSpy ended(form[0], &FloatingTextField::editingEnded);
    QTest::mouseClick(form[0], Qt::LeftButton, {}, form[0]->rect().center());

    QWidget other;
    other.resize(200, 200);
    // Another window taking activation removes the field's focus but must not emit editingEnded or
    // lower the placeholder.
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(form[0]->hasFocus());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(form[0]->isPlaceholderFloating());

    form.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form.window));
    // Reactivating the form gives the field its focus back, and a later Tab ends editing exactly
    // once.
    EXPECT_TRUE(form[0]->hasFocus());
    QTest::keyClick(form[0], Qt::Key_Tab);
    EXPECT_EQ(ended.size(), 1);
}

TEST(FloatingTextField, AFieldThatTakesTheFocusIsScrolledIntoViewInsideAScrollingForm)
{
    QWidget window;
    window.resize(375, 300);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new platform::LinearLayout;
    layout->addWidget(page);
    QList<FloatingTextField *> fields;
    // Twelve fields do not fit in the 300-pixel window, so the LinearLayout's scroll area must
    // scroll. Next on each field lets Return walk through them all.
    for (int i = 0; i < 12; ++i) {
        auto *field = new FloatingTextField(QStringLiteral("فیلد %1").arg(i + 1));
        field->resize(375, field->sizeHint().height());
        field->setReturnAction(Return::Next);
        page->addView(field);
        fields.append(field);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *viewport = page->scrollArea()->viewport();
    // A field counts as shown only when its whole rectangle lies inside the viewport.
    const auto shown = [viewport](QWidget *field) {
        return viewport->rect().contains(QRect(field->mapTo(viewport, QPoint()), field->size()));
    };
    // Precondition: the last field starts out of view, so the walk really needs scrolling.
    ASSERT_FALSE(shown(fields.last()));

    QTest::mouseClick(fields.first(), Qt::LeftButton, {}, fields.first()->rect().center());
    // Each Return moves the focus to the next field, which must already be fully visible when it
    // has the focus.
    for (FloatingTextField *field : std::as_const(fields)) {
        ASSERT_TRUE(field->hasFocus());
        EXPECT_TRUE(shown(field)) << field->placeholderText().toStdString();
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Going back up shows the first field again.
    fields.first()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(shown(fields.first()));
}
