/*
 * Shared building blocks for the account screens: form fields sized to the screen width, a loading
 * spinner, a background picture under a translucent veil, a hide-keyboard button, and a form
 * column above a fixed bottom button. makeBackground stores the picture and veil in members, and
 * placeBackground keeps both matched to the screen's rect on every resize. guestScreensBelow and
 * leave work on the navigation stack, the first to find the run of guest-only account screens
 * below this one.
 */
#include "AccountScreen.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/LInkMaker.h>
#include <core/Navigator.h>
#include <core/Toasts.h>

#include <platform/ImageView.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/Spinner.h>
#include <platform/Window.h>

#include <QPushButton>
#include <QVBoxLayout>
#include <QUrl>

void AccountScreen::toast(const QString &text)
{
    Toasts::show(text, ToastKind::Screen);
}

platform::FloatingTextField *AccountScreen::makeField(const QString &name,
                                                      const QString &placeholder,
                                                      platform::FloatingTextField::InputKind kind)
{
    auto *field = new platform::FloatingTextField(placeholder, this);
    field->setObjectName(name);
    field->setInputKind(kind);
    field->setHasDoneBar(true);
    field->setPlaceholderFont(AppSetting().getFont(12));
    // The size is applied in the whenSized callback: the screen width less a FormMargin on each
    // side, and the field's own preferred height.
    platform::Screen::whenSized(field, [field] {
        field->setFixedWidth(platform::Screen::width() - 2 * FormMargin);
        field->setFixedHeight(field->sizeHint().height());
    });
    return field;
}

platform::Spinner *AccountScreen::makeSpinner()
{
    auto *spinner = new platform::Spinner(this);
    spinner->setObjectName(QStringLiteral("loading"));
    spinner->setColor(AppSetting().getColor(ColorKey::GeneralActionBarBg));
    spinner->setCircleSize(25);
    // The spinner is created stopped; callers start it when loading begins.
    spinner->stopAnimating();
    return spinner;
}

platform::ImageView *AccountScreen::makeBackground(const QString &settingKey)
{
    const AppSetting apps;
    auto *background = new platform::ImageView(this);
    background->setObjectName(QStringLiteral("img_bg"));
    background->setContentMode(platform::ImageView::ContentMode::AspectFill);
    // The picture's address comes from the app setting named by settingKey.
    background->setImage(LInkMaker::pictureUrl(apps.getValueText(settingKey)));
    // A veil of the screen's colour over the picture keeps the form readable on any picture.
    auto *veil = new QWidget(background);
    veil->setObjectName(QStringLiteral("veil"));
    QColor tint = apps.getColor(ColorKey::GeneralMainBg);
    // The veil is 72% opaque. It is a child of the background, so it always stays over the
    // picture.
    tint.setAlphaF(0.72f);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, tint);
    veil->setPalette(palette);
    veil->setAutoFillBackground(true);
    // Lowering puts the background behind this screen's other children, so the form draws over it.
    background->lower();
    m_background = background;
    m_veil = veil;
    // Sizing now covers the screen's current rect. resizeEvent keeps both widgets matched to it
    // afterwards.
    placeBackground();
    return background;
}

void AccountScreen::placeBackground()
{
    // Both members are null until makeBackground runs, so the checks let resizes before then pass.
    if (m_background)
        m_background->setGeometry(rect());
    if (m_veil)
        m_veil->setGeometry(rect());
}

QPushButton *AccountScreen::makeHideKeyboardButton()
{
    // The button is created without a parent, so the caller must place it in a layout or give it
    // one.
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("btn_hidkb"));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    ViewStyle::setTextButton(button);
    platform::Screen::whenSized(
        button, [button] { button->setFixedSize(platform::Screen::width(), 120); });
    // A click ends editing in every field of this screen, which closes the keyboard.
    connect(button, &QPushButton::clicked, this, [this] { hideKB(); });
    return button;
}

platform::LinearLayout *AccountScreen::makeFormOverButton(const QString &holderName,
                                                          QPushButton *button)
{
    auto *holder = new QWidget(this);
    holder->setObjectName(holderName);
    auto *form = new platform::LinearLayout(holder);
    form->setObjectName(QStringLiteral("form"));
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(form);

    button->setParent(this);
    button->setFixedHeight(50);
    button->setFocusPolicy(Qt::NoFocus);
    ViewStyle::setFlatButton(button, ColorKey::RegisterButtonBg, ColorKey::RegisterButtonText);
    // Installing a layout on this works only while the screen has none yet, so this is called at
    // most once per screen.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The holder takes all spare height (stretch 1), which pins the 50-pixel button to the bottom.
    column->addWidget(holder, 1);
    column->addWidget(button);
    // Callers add their fields to the returned inner form.
    return form;
}

void AccountScreen::paintBackground()
{
    // A palette rather than a style sheet: a sheet would restyle the form's fields too.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppSetting().getColor(ColorKey::GeneralMainBg));
    setPalette(palette);
    setAutoFillBackground(true);
}

void AccountScreen::hideKB()
{
    platform::FloatingTextField::endEditing(this);
}

QList<platform::ViewController *> AccountScreen::guestScreensBelow()
{
    platform::NavigationController *nav = navigationController();
    if (!nav)
        return {};
    const QList<platform::ViewController *> stack = nav->viewControllers();
    QList<platform::ViewController *> guests;
    // The walk goes down from just below this screen and stops at the first screen that is not a
    // guest-only account screen. The result is nearest first; for example, the stack [Home, Login,
    // Register, this] with both guest-only gives [Register, Login]. If this is not on the stack,
    // indexOf gives -1, the loop never runs, and the list is empty.
    for (qsizetype at = stack.indexOf(this) - 1; at >= 0; --at) {
        auto *screen = qobject_cast<AccountScreen *>(stack.at(at));
        if (!screen || !screen->servesGuestsOnly())
            break;
        guests.append(screen);
    }
    return guests;
}

void AccountScreen::leave()
{
    // Without a current navigator the call does nothing.
    if (Navigator *navigator = Navigator::current())
        navigator->closeScreen(this);
}

void AccountScreen::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, then the background and veil are fitted to the new rect.
    ViewController::resizeEvent(event);
    placeBackground();
}
