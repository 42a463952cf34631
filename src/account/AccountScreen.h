#pragma once

#include <platform/FloatingTextField.h>
#include <platform/ViewController.h>

#include <QPointer>
#include <QString>

class QPushButton;
namespace platform {
class ImageView;
class LinearLayout;
class Spinner;
} // namespace platform

// What the login, registration and password screens share: form fields in the field kit's
// look, the spinner, the background picture and the hide-keyboard area. A login stored through
// UserSetting announces itself: whatever shows who is logged in (the side menus) follows it, so
// these screens only go back.
class AccountScreen : public platform::ViewController
{
    Q_OBJECT
public:
    using ViewController::ViewController;

    // The notice these screens show: the screen toast at the top of the window.
    static void toast(const QString &text);

protected:
    // A form field: the kit's colours, right-aligned text, the placeholder in the app font at
    // 12, the keyboard's Done bar, as wide as the screen less the form's margins.
    platform::FloatingTextField *makeField(const QString &name, const QString &placeholder,
                                           platform::FloatingTextField::InputKind kind =
                                               platform::FloatingTextField::InputKind::Text);
    // The circular spinner over the screen, in the action-bar colour, circle size 25; hidden
    // until started.
    platform::Spinner *makeSpinner();
    // The picture behind the screen, from the address of a settings key ("placeholder.png"
    // until it arrives), under a veil of the screen's colour.
    platform::ImageView *makeBackground(const QString &settingKey);
    // An empty area at the end of a form: a tap there ends editing.
    QPushButton *makeHideKeyboardButton();
    // A form screen: the form (a vertical linear layout in a holder view of that name) over
    // the screen, and the button, 50 points high in the register-button colours, under it.
    platform::LinearLayout *makeFormOverButton(const QString &holderName, QPushButton *button);
    // The screen's own background: "COLOR_GENERAL_MAIN_BG".
    void paintBackground();
    // Ends editing in the screen (the hide-keyboard button and the Done bar).
    void hideKB();
    // Takes this screen off its navigation stack.
    void leave();
    // Whether only a customer who is not logged in has a use for the screen (the login screen).
    [[nodiscard]] virtual bool servesGuestsOnly() const { return false; }
    // The screens right under this one on its navigation stack that serve guests only (the
    // login screen a registration was begun from): once the customer is logged in, they are
    // done.
    [[nodiscard]] QList<platform::ViewController *> guestScreensBelow();

    static constexpr int FormMargin = 20;
    // The height of a load state placed in a screen's layout: its reason and its retry button
    // stand one above the other.
    static constexpr int StateMinHeight = 120;
    // Said where the customer's own data is asked for while nobody is logged in.
    static inline const QString LoginText = QStringLiteral("لطفا وارد شوید");
    // The titles of the registration screens, for a new customer and for a profile edit.
    static inline const QString RegisterTitle = QStringLiteral("ثبت نام");
    static inline const QString EditTitle = QStringLiteral("ویرایش اطلاعات");

    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBackground();

    QPointer<platform::ImageView> m_background;
    QPointer<QWidget> m_veil;
};
