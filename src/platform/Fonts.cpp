#include "Fonts.h"

#include "Log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace platform {

namespace {

struct FontMapping
{
    const char *shopName;
    bool bold;
    QStringList faces; // installed faces, best first
};

// The sans faces ("Yekan", "IRANSans") go to Noto Sans Arabic, the naskh text face "Nazanin"
// to its farsiweb look-alike Nazli, and the bold display faces to Titr and Nazli Bold.
const QList<FontMapping> &mappings()
{
    static const QList<FontMapping> table = {
        {"IRANSansMobileFaNum-Light", false, {"Noto Sans Arabic"}},
        {"WebYekan", false, {"Noto Sans Arabic"}},
        {"web yekan", false, {"Noto Sans Arabic"}},
        {"BYekan+", false, {"Noto Sans Arabic"}},
        {"BKoodakBold", true, {"Nazli", "Noto Sans Arabic"}},
        {"2--TrafficBold", true, {"Titr", "Nazli", "Noto Sans Arabic"}},
        {"Nazanin", false, {"Nazli", "Noto Naskh Arabic", "Noto Sans Arabic"}},
    };
    return table;
}

const FontMapping *mappingOf(const QString &name)
{
    for (const FontMapping &m : mappings()) {
        if (name == QLatin1String(m.shopName))
            return &m;
    }
    return nullptr;
}

bool g_installed = false;

QString &appFontName()
{
    static QString name;
    return name;
}

// Runs the first step in a later turn of the UI thread's event loop, and each further step in
// a turn after it.
void runInTurns(QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    QMetaObject::invokeMethod(
        qApp,
        [steps = std::move(steps)]() mutable {
            steps.takeFirst()();
            runInTurns(std::move(steps));
        },
        Qt::QueuedConnection);
}

} // namespace

void Fonts::install()
{
    if (g_installed)
        return;
    g_installed = true;
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const FontMapping &m : mappings()) {
        QFont::insertSubstitutions(QLatin1String(m.shopName), m.faces);
        for (const QString &face : m.faces) {
            if (!installed.contains(face) && !missing.contains(face))
                missing.append(face);
        }
    }
    if (!missing.isEmpty())
        Log::write(QStringLiteral("Fonts: not installed: %1 (packages fonts-noto-core, "
                                  "fonts-farsiweb)")
                       .arg(missing.join(QStringLiteral(", "))));
}

void Fonts::preload(const QString &name)
{
    // The first text of a face costs the font system its matching and fallback list, and the
    // UI thread its font engine and glyphs: milliseconds that would otherwise fall inside the
    // first page's build and first paint. Done in two turns of their own instead while the
    // first screen waits for the shop. The plain face only: the bold one, which the first page
    // does not show, would only cost memory.
    const QFont face = font(name, 14);
    const QString sample = QStringLiteral("فروشگاه ۱۲۳");
    runInTurns({[face, sample] { (void)QFontMetrics(face).boundingRect(sample); },
                [face, sample] {
                    QImage canvas(8, 8, QImage::Format_ARGB32_Premultiplied);
                    QPainter painter(&canvas);
                    painter.setFont(face);
                    painter.drawText(QPointF(0, 6), sample);
                }});
}

QFont Fonts::font(const QString &name, int pointSize)
{
    install();
    QFont font(name);
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    if (const FontMapping *m = mappingOf(name); m && m->bold)
        font.setWeight(QFont::Bold);
    return font;
}

namespace {

// The application's font before any app face was named: the platform's own.
const QFont &platformFont()
{
    static const QFont font = QApplication::font();
    return font;
}

} // namespace

void Fonts::setAppFontName(const QString &name)
{
    const QFont &unnamed = platformFont(); // what unsetting the name gives back
    appFontName() = name;
    // The widgets that no screen styles (scroll areas, bar buttons, the share sheet) measure
    // and draw in the app's face as well, at the application's size: the first screen then
    // loads the font engines of one family, not of a second one beside it.
    const QFont face =
        name.isEmpty() ? unnamed : font(name, std::max(1, QApplication::font().pointSize()));
    if (QApplication::font() != face)
        QApplication::setFont(face);
}

QFont Fonts::appFont(int pointSize)
{
    const QString name = appFontName();
    return font(name.isEmpty() ? shopFontNames().value(0) : name, pointSize);
}

QFont Fonts::systemFont(int pointSize)
{
    QFont font = platformFont();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QStringList Fonts::shopFontNames()
{
    QStringList names;
    for (const FontMapping &m : mappings())
        names.append(QLatin1String(m.shopName));
    return names;
}

QStringList Fonts::substitutes(const QString &name)
{
    const FontMapping *m = mappingOf(name);
    return m ? m->faces : QStringList();
}

} // namespace platform

namespace {

// Labels, text views, buttons and text fields take the app font; other widgets keep theirs.
bool takesAppFont(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w);
}

} // namespace

namespace platform {

void Fonts::applyToTree(QWidget *view, const QFont &font)
{
    if (!view)
        return;
    if (takesAppFont(view))
        view->setFont(font);
    for (QObject *child : view->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            applyToTree(w, font);
    }
}

} // namespace platform
