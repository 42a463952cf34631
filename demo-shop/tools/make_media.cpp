// make_media: draws the demo shop's pictures into a folder.
//
//   make_media OUT_DIR DATA_DIR
//
// Splash and background pictures, slides, banners of several ratios, post pictures and menu
// icons; from the catalogue of DATA_DIR (products.json, categories.json) the pictures of every
// product (product-ID.png, product-ID-2.png, ...), of every category and of every download
// file under /media/, and a default product picture. Plain shapes and colours with a few
// Latin words and numbers, so that every picture is easy to tell apart on screen.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

QString outDir;
QString dataDir;
int failures = 0;

struct Palette
{
    QColor from;
    QColor to;
};

void save(const QImage &image, const QString &name)
{
    const QString path = outDir + QLatin1Char('/') + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "make_media: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

QImage canvas(int width, int height, const Palette &palette, bool diagonal = true)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, diagonal ? width : 0, height);
    gradient.setColorAt(0, palette.from);
    gradient.setColorAt(1, palette.to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

QFont font(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void text(QPainter &painter, const QRectF &rect, const QString &words, int pixelSize,
          const QColor &colour = Qt::white, int flags = Qt::AlignCenter)
{
    painter.setFont(font(pixelSize));
    painter.setPen(colour);
    painter.drawText(rect, flags | Qt::TextWordWrap, words);
}

QPolygonF star(QPointF centre, double outer, double inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = qDegreesToRadians(-90.0 + i * 36.0);
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

void drawCherries(QPainter &painter, QPointF at, double size)
{
    painter.setPen(QPen(QColor(0x2e, 0x7d, 0x32), size / 12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QPointF top = at + QPointF(0, -size);
    QPainterPath stems;
    stems.moveTo(top);
    stems.quadTo(at + QPointF(-size * 0.5, -size * 0.5), at + QPointF(-size * 0.45, 0));
    stems.moveTo(top);
    stems.quadTo(at + QPointF(size * 0.4, -size * 0.5), at + QPointF(size * 0.45, size * 0.1));
    painter.drawPath(stems);
    painter.setPen(Qt::NoPen);
    for (QPointF c :
         {at + QPointF(-size * 0.45, size * 0.3), at + QPointF(size * 0.45, size * 0.4)}) {
        QRadialGradient shine(c + QPointF(-size * 0.12, -size * 0.12), size * 0.45);
        shine.setColorAt(0, QColor(0xff, 0x8a, 0x95));
        shine.setColorAt(1, QColor(0xb0, 0x0b, 0x2b));
        painter.setBrush(shine);
        painter.drawEllipse(c, size * 0.38, size * 0.38);
    }
}

void splash(const QString &name, const Palette &palette, const QString &latin,
            const QString &persian, const std::function<void(QPainter &)> &emblem)
{
    QImage image = canvas(750, 1334, palette, false);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    emblem(painter);
    text(painter, QRectF(0, 760, 750, 120), latin, 84);
    QFont persianFont(QStringLiteral("Noto Sans Arabic"));
    persianFont.setPixelSize(52);
    persianFont.setBold(true);
    painter.setFont(persianFont);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(QRectF(0, 890, 750, 100), Qt::AlignCenter, persian);
    save(image, name);
}

void splashes()
{
    splash(QStringLiteral("splash.png"), {QColor(0x1e, 0x3a, 0x5f), QColor(0x0f, 0x76, 0x6e)},
           QStringLiteral("SETAREH NO"), QStringLiteral("فروشگاه ستاره نو"),
           [](QPainter &painter) {
               painter.setPen(Qt::NoPen);
               painter.setBrush(QColor(0xf5, 0x9e, 0x0b));
               painter.drawPolygon(star(QPointF(375, 480), 230, 95));
           });
    splash(QStringLiteral("splash-alt.png"), {QColor(0x88, 0x13, 0x37), QColor(0xe1, 0x1d, 0x48)},
           QStringLiteral("GILAS GARDEN"), QStringLiteral("فروشگاه باغ گیلاس"),
           [](QPainter &painter) { drawCherries(painter, QPointF(375, 520), 260); });

    for (const auto &[name, palette] :
         {std::pair{QStringLiteral("login-bg.png"),
                    Palette{QColor(0xe0, 0xe7, 0xff), QColor(0x1e, 0x3a, 0x5f)}},
          std::pair{QStringLiteral("register-bg.png"),
                    Palette{QColor(0xfe, 0xf3, 0xc7), QColor(0xf5, 0x9e, 0x0b)}}}) {
        QImage image = canvas(750, 1334, palette);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40));
        for (int i = 0; i < 6; ++i)
            painter.drawEllipse(QPointF(120 + i * 110, 200 + (i % 3) * 380), 90 + i * 12,
                                90 + i * 12);
        save(image, name);
    }
}

void slides()
{
    const Palette palettes[] = {{QColor(0x0f, 0x76, 0x6e), QColor(0x1e, 0x3a, 0x5f)},
                                {QColor(0xf5, 0x9e, 0x0b), QColor(0xb9, 0x1c, 0x1c)},
                                {QColor(0x63, 0x66, 0xf1), QColor(0x0e, 0xa5, 0xe9)}};
    const QString captions[] = {QStringLiteral("NEW PHONES"), QStringLiteral("LAPTOP WEEK"),
                                QStringLiteral("ABOUT US")};
    for (int i = 0; i < 3; ++i) {
        QImage image = canvas(750, 350, palettes[i]);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 50));
        painter.drawEllipse(QPointF(620, 175), 150, 150);
        text(painter, QRectF(520, 75, 200, 200), QString::number(i + 1), 150);
        text(painter, QRectF(40, 100, 460, 150), captions[i], 56, Qt::white,
             Qt::AlignVCenter | Qt::AlignLeft);
        save(image, QStringLiteral("slide-%1.png").arg(i + 1));
    }
}

QColor hueColour(int index, int count, int saturation = 170, int value = 215)
{
    return QColor::fromHsv((index * 360 / count + 200) % 360, saturation, value);
}

void banners()
{
    struct Kind
    {
        QString name;
        int width;
        int height;
        int count;
    };
    const Kind kinds[] = {{QStringLiteral("banner-wide"), 750, 250, 3},
                          {QStringLiteral("banner-square"), 375, 375, 6},
                          {QStringLiteral("banner-tall"), 375, 750, 2}};
    int index = 0;
    for (const Kind &kind : kinds) {
        for (int n = 1; n <= kind.count; ++n, ++index) {
            const QColor base = hueColour(index, 11);
            QImage image = canvas(kind.width, kind.height, {base.lighter(130), base.darker(130)});
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(255, 255, 255, 120), 8));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(image.rect()).adjusted(16, 16, -16, -16), 24, 24);
            const int size = std::min(kind.width, kind.height);
            text(painter, QRectF(image.rect()),
                 QStringLiteral("%1\n%2").arg(kind.name.mid(7).toUpper()).arg(n), size / 6);
            save(image, QStringLiteral("%1-%2.png").arg(kind.name).arg(n));
        }
    }
}

enum class Shape {
    Phone,
    Laptop,
    Tablet,
    Accessory,
    Headphones,
    Watch,
    Wallet,
    Case,
    Charger,
    Gamepad,
    Bulb,
    Card
};

void drawShape(QPainter &painter, Shape shape, const QRectF &area, const QColor &colour)
{
    const QPointF c = area.center();
    const double s = area.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    switch (shape) {
    case Shape::Phone:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.36, s * 0.4, s * 0.72), 22,
                                22);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(QRectF(c.x() - s * 0.17, c.y() - s * 0.3, s * 0.34, s * 0.56), 8,
                                8);
        break;
    case Shape::Laptop:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.34, c.y() - s * 0.3, s * 0.68, s * 0.44), 12,
                                12);
        painter.drawPolygon(QPolygonF({QPointF(c.x() - s * 0.44, c.y() + s * 0.2),
                                       QPointF(c.x() + s * 0.44, c.y() + s * 0.2),
                                       QPointF(c.x() + s * 0.38, c.y() + s * 0.28),
                                       QPointF(c.x() - s * 0.38, c.y() + s * 0.28)}));
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.26, s * 0.6, s * 0.36));
        break;
    case Shape::Tablet:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.38, s * 0.6, s * 0.76), 26,
                                26);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(QRectF(c.x() - s * 0.26, c.y() - s * 0.33, s * 0.52, s * 0.66), 10,
                                10);
        break;
    case Shape::Accessory:
        painter.drawEllipse(c, s * 0.3, s * 0.3);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawEllipse(c, s * 0.12, s * 0.12);
        break;
    case Shape::Headphones: {
        painter.setPen(QPen(colour, s * 0.07, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(c.x() - s * 0.3, c.y() - s * 0.34, s * 0.6, s * 0.6), 0, 180 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.06, s * 0.16, s * 0.3), 12,
                                12);
        painter.drawRoundedRect(QRectF(c.x() + s * 0.22, c.y() - s * 0.06, s * 0.16, s * 0.3), 12,
                                12);
        break;
    }
    case Shape::Watch:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.1, c.y() - s * 0.42, s * 0.2, s * 0.84), 10,
                                10);
        painter.drawEllipse(c, s * 0.22, s * 0.22);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawEllipse(c, s * 0.17, s * 0.17);
        break;
    case Shape::Wallet:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.34, c.y() - s * 0.24, s * 0.68, s * 0.48), 18,
                                18);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRoundedRect(QRectF(c.x() + s * 0.1, c.y() - s * 0.08, s * 0.24, s * 0.16), 8,
                                8);
        break;
    case Shape::Case:
        painter.setPen(QPen(colour, s * 0.06));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.36, s * 0.4, s * 0.72), 26,
                                26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(c.x() - s * 0.13, c.y() - s * 0.29, s * 0.12, s * 0.12), 8,
                                8);
        break;
    case Shape::Charger:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.14, s * 0.4, s * 0.4), 16,
                                16);
        painter.drawRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.34, s * 0.06, s * 0.2));
        painter.drawRect(QRectF(c.x() + s * 0.06, c.y() - s * 0.34, s * 0.06, s * 0.2));
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawPolygon(QPolygonF({QPointF(c.x() + s * 0.03, c.y() - s * 0.08),
                                       QPointF(c.x() - s * 0.08, c.y() + s * 0.08),
                                       QPointF(c.x(), c.y() + s * 0.08),
                                       QPointF(c.x() - s * 0.03, c.y() + s * 0.2),
                                       QPointF(c.x() + s * 0.08, c.y() + s * 0.04),
                                       QPointF(c.x(), c.y() + s * 0.04)}));
        break;
    case Shape::Gamepad:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.16, s * 0.76, s * 0.34),
                                s * 0.16, s * 0.16);
        painter.drawEllipse(QPointF(c.x() - s * 0.26, c.y() + s * 0.12), s * 0.14, s * 0.14);
        painter.drawEllipse(QPointF(c.x() + s * 0.26, c.y() + s * 0.12), s * 0.14, s * 0.14);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRect(QRectF(c.x() - s * 0.29, c.y() - s * 0.03, s * 0.14, s * 0.04));
        painter.drawRect(QRectF(c.x() - s * 0.24, c.y() - s * 0.08, s * 0.04, s * 0.14));
        painter.drawEllipse(QPointF(c.x() + s * 0.2, c.y() - s * 0.02), s * 0.03, s * 0.03);
        painter.drawEllipse(QPointF(c.x() + s * 0.28, c.y() - s * 0.06), s * 0.03, s * 0.03);
        break;
    case Shape::Bulb:
        painter.drawEllipse(QPointF(c.x(), c.y() - s * 0.08), s * 0.24, s * 0.24);
        painter.drawRect(QRectF(c.x() - s * 0.1, c.y() + s * 0.1, s * 0.2, s * 0.12));
        painter.drawRoundedRect(QRectF(c.x() - s * 0.09, c.y() + s * 0.23, s * 0.18, s * 0.1), 6,
                                6);
        painter.setBrush(QColor(255, 255, 255, 160));
        painter.drawEllipse(QPointF(c.x() - s * 0.08, c.y() - s * 0.16), s * 0.06, s * 0.06);
        break;
    case Shape::Card:
        painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.24, s * 0.76, s * 0.48), 20,
                                20);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.12, s * 0.76, s * 0.08));
        painter.drawPolygon(star(QPointF(c.x() + s * 0.22, c.y() + s * 0.1), s * 0.09, s * 0.04));
        break;
    }
}

QJsonArray dataList(const char *file, const char *member)
{
    QFile in(dataDir + QLatin1Char('/') + QLatin1String(file));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_media: cannot read %s\n", qPrintable(in.fileName()));
        ++failures;
        return {};
    }
    return QJsonDocument::fromJson(in.readAll()).object().value(QLatin1String(member)).toArray();
}

// The drawing of each category, by slug; other categories get the accessory ring.
Shape shapeOfCategory(const QString &slug)
{
    static const std::map<QString, Shape> shapes = {
        {QStringLiteral("mobile"), Shape::Phone},
        {QStringLiteral("laptop"), Shape::Laptop},
        {QStringLiteral("tablet"), Shape::Tablet},
        {QStringLiteral("accessories"), Shape::Accessory},
        {QStringLiteral("headphones"), Shape::Headphones},
        {QStringLiteral("smartwatch"), Shape::Watch},
        {QStringLiteral("کیف-و-کاور"), Shape::Case},
        {QStringLiteral("charger-cable"), Shape::Charger},
        {QStringLiteral("gaming"), Shape::Gamepad},
        {QStringLiteral("خانه-هوشمند"), Shape::Bulb},
        {QStringLiteral("gift-card"), Shape::Card}};
    const auto it = shapes.find(slug);
    return it == shapes.end() ? Shape::Accessory : it->second;
}

// Picture n of a product: the first on a plain ground, the others turned and on a gradient.
void productPicture(const QString &name, Shape shape, const QColor &colour, int n,
                    const QString &label)
{
    QImage image = n == 1 ? canvas(400, 400, {colour.lighter(175), colour.lighter(175)})
                          : canvas(400, 400, {colour.lighter(190), colour.lighter(130)});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (n > 1) {
        painter.translate(200, 180);
        painter.rotate(n % 2 == 0 ? -14 : 14);
        painter.translate(-200, -180);
    }
    const double size = n == 1 ? 320 : 280;
    drawShape(painter, shape, QRectF(200 - size / 2, 180 - size / 2, size, size), colour);
    painter.resetTransform();
    text(painter, QRectF(0, 330, 390, 64), label, 44, colour.darker(160),
         Qt::AlignRight | Qt::AlignVCenter);
    save(image, name);
}

void voucher(const QString &name, const QColor &colour, const QString &label)
{
    QImage image = canvas(600, 400, {colour.lighter(120), colour.darker(140)});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 6, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(24, 24, 552, 352), 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0x9e, 0x0b));
    painter.drawPolygon(star(QPointF(480, 110), 60, 26));
    text(painter, QRectF(50, 150, 500, 120), QStringLiteral("GIFT CARD"), 64);
    text(painter, QRectF(50, 270, 500, 70), label, 36);
    save(image, name);
}

void products()
{
    const QJsonArray list = dataList("products.json", "products");
    const QString mediaPrefix = QStringLiteral("{{BASE}}/media/");
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QJsonObject product = list.at(index).toObject();
        const int id = product.value(QLatin1String("id")).toInt();
        const QJsonArray categories = product.value(QLatin1String("categories")).toArray();
        const Shape shape = categories.isEmpty()
                                ? Shape::Wallet
                                : shapeOfCategory(categories.first().toString());
        // Golden-angle steps keep neighbours in the list far apart on the colour wheel.
        const QColor colour =
            QColor::fromHsv(int((index * 137 + 200) % 360), 170 + int(index % 3) * 25,
                            185 + int(index % 4) * 15);
        const int pictures = product.value(QLatin1String("pictures")).toInt(1);
        for (int n = 1; n <= pictures; ++n) {
            const bool first = n == 1;
            productPicture(first ? QStringLiteral("product-%1.png").arg(id)
                                 : QStringLiteral("product-%1-%2.png").arg(id).arg(n),
                           shape, colour, n,
                           first ? QString::number(id) : QStringLiteral("%1 / %2").arg(id).arg(n));
        }
        for (const QJsonValue &download : product.value(QLatin1String("downloads")).toArray()) {
            const QString file = download[QLatin1String("file")].toString();
            if (file.startsWith(mediaPrefix) && file.endsWith(QLatin1String(".png")))
                voucher(file.mid(mediaPrefix.size()), colour, QString::number(id));
        }
    }

    QImage fallback(400, 400, QImage::Format_RGB32);
    fallback.fill(QColor(0xe5, 0xe7, 0xeb));
    QPainter painter(&fallback);
    painter.setRenderHint(QPainter::Antialiasing);
    text(painter, QRectF(fallback.rect()), QStringLiteral("?"), 220, QColor(0x9c, 0xa3, 0xaf));
    save(fallback, QStringLiteral("product-default.png"));
}

void categories()
{
    const QJsonArray list = dataList("categories.json", "product_categories");
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QJsonObject category = list.at(index).toObject();
        const QString name = category.value(QLatin1String("image")).toString();
        if (name.isEmpty())
            continue;
        const QColor colour = hueColour(int(index), int(list.size()));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(colour.lighter(170));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawShape(painter, shapeOfCategory(category.value(QLatin1String("slug")).toString()),
                  QRectF(20, 20, 160, 160), colour);
        save(image, name);
    }
}

void posts()
{
    for (int n = 1; n <= 6; ++n) {
        const QColor base = hueColour(n, 6, 120, 200);
        QImage image = canvas(600, 400, {base.lighter(140), base.darker(120)});
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70));
        painter.drawRoundedRect(QRectF(60, 60, 480, 280), 30, 30);
        text(painter, QRectF(image.rect()), QStringLiteral("POST %1").arg(n), 72);
        save(image, QStringLiteral("post-%1.png").arg(n));
    }
}

void icons()
{
    const std::pair<const char *, const char *> names[] = {
        {"login", "L"},  {"register", "R"}, {"account", "A"},    {"categories", "C"},
        {"search", "S"}, {"basket", "B"},   {"favourites", "F"}, {"orders", "O"},
        {"track", "T"},  {"wallet", "W"},   {"invite", "I"},     {"blog", "N"},
        {"phone", "P"},  {"qr", "Q"},       {"info", "i"},       {"products", "*"},
        {"mobile", "M"}, {"laptop", "K"},   {"offers", "%"},     {"hidden", "-"}};
    int index = 0;
    const int count = static_cast<int>(std::size(names));
    for (const auto &[name, letter] : names) {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hueColour(index++, count));
        painter.drawEllipse(QRectF(4, 4, 88, 88));
        text(painter, QRectF(image.rect()), QString::fromLatin1(letter), 48);
        save(image, QStringLiteral("icon-%1.png").arg(QLatin1String(name)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_media OUT_DIR DATA_DIR\n");
        return 2;
    }
    outDir = args.at(1);
    dataDir = args.at(2);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "make_media: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    splashes();
    slides();
    banners();
    products();
    categories();
    posts();
    icons();
    return failures == 0 ? 0 : 1;
}
