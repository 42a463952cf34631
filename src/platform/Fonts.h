#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The one place where the font names the shop uses ("WebYekan", "BKoodakBold", "Nazanin", ...)
// meet the Persian faces installed on the machine (Debian's fonts-noto-core and
// fonts-farsiweb). Each name is mapped to an installed face with a font substitution, so a
// QFont of the shop's name draws with that face.
class Fonts final
{
public:
    Fonts() = delete;

    // Installs the substitutions. Called once by main() before the first screen; further calls
    // do nothing.
    static void install();
    // Readies the face of a shop font name for the UI thread in later turns of its event loop,
    // before the first screen that uses it.
    static void preload(const QString &name);

    // The font of a shop font name at a point size (installs the substitutions when that has
    // not happened yet). Bold names ("BKoodakBold", "2--TrafficBold") ask for the bold weight.
    [[nodiscard]] static QFont font(const QString &name, int pointSize);

    // The face of the app's texts (the shop font name the app uses), for the platform's own
    // views that no screen styles, such as the share sheet. The app names it when it styles
    // its bars; unset, the first shop font name. Named, it is also the application's default
    // font (at the application's size); unset again, the application's font is as before.
    static void setAppFontName(const QString &name);
    [[nodiscard]] static QFont appFont(int pointSize);
    // The platform's own font (the application's before an app face was named), at a point size
    // or, for 0, at its own: the system font, where a notice asks for it rather than the app's
    // face.
    [[nodiscard]] static QFont systemFont(int pointSize = 0);
    // Gives the font to the view and every widget inside it that shows text (labels, text
    // views, buttons, text fields); other widgets keep theirs.
    static void applyToTree(QWidget *view, const QFont &font);

    // Every shop font name that install() maps.
    [[nodiscard]] static QStringList shopFontNames();
    // The installed faces a shop font name is mapped to, in order of preference.
    [[nodiscard]] static QStringList substitutes(const QString &name);
};

} // namespace platform
