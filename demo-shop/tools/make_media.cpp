// make_media: draws the demo shop's pictures into a folder.
//
//   make_media OUT_DIR DATA_DIR
//
// Like a shop's media library, the pictures that matter come as large JPEG photos: the first
// picture of every product (1600x1600), the slides and the wide banners (2000 px wide). The
// rest are small PNG drawings: splash and background pictures, square and tall banners,
// further product pictures, category pictures, vouchers, post pictures and menu icons. The
// products come from the catalogue of DATA_DIR (products.json, categories.json). Captions
// are Persian, drawn right to left in an installed Persian face. The pictures are drawn on
// every core at once, so that the build stays quick.
#include "media/Painting.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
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

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <vector>

using namespace media;

namespace {

// Draws every demo picture by first queueing one closure per picture and then running the queue on
// worker threads. main stores OUT_DIR and DATA_DIR in outDir and dataDir, creates the folder and
// calls warmUp. It then calls the builders (splashes, slides, banners, products, categories,
// posts, icons), which only append to jobs; nothing is drawn until runJobs. Each job paints an
// image with the media helpers and hands it to save, which picks JPEG or PNG from the suffix. A
// failed write or an unreadable data file increments failures, and any failure makes the exit
// status 1.
QString outDir;
// Read only by dataList, on the main thread, while jobs are being queued.
QString dataDir;
// Atomic because save increments it from every worker thread.
std::atomic<int> failures = 0;
// Every picture is one job; main() runs them on worker threads.
std::vector<std::function<void()>> jobs;

// The suffix names the format: ".jpg" a JPEG photo, anything else PNG.
void save(const QImage &image, const QString &name)
{
    // Names taken from the data (category images, voucher files) are joined to outDir unchanged.
    const QString path = outDir + QLatin1Char('/') + name;
    const bool photo = name.endsWith(QLatin1String(".jpg"));
    // JPEG quality 85; -1 leaves the PNG settings to Qt's defaults.
    if (!image.save(path, photo ? "JPEG" : "PNG", photo ? 85 : -1)) {
        std::fprintf(stderr, "make_media: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

void splash(const QString &name, const Palette &palette, const QString &shopName,
            const QString &tagline, const std::function<void(QPainter &)> &emblem)
{
    // Portrait 750x1334 canvas.
    QImage image = canvas(750, 1334, palette, false);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The emblem is drawn first, so the captions lie over it.
    emblem(painter);
    text(painter, QRectF(0, 760, 750, 130), shopName, 76);
    // The tagline uses alpha 220, so it is slightly translucent.
    text(painter, QRectF(0, 900, 750, 90), tagline, 40, QColor(255, 255, 255, 220));
    painter.end();
    save(image, name);
}

void splashes()
{
    jobs.emplace_back([] {
        splash(QStringLiteral("splash.png"), {QColor(0x1e, 0x3a, 0x5f), QColor(0x0f, 0x76, 0x6e)},
               QStringLiteral("فروشگاه ستاره نو"), QStringLiteral("خرید آسان، ارسال سریع"),
               [](QPainter &painter) {
                   painter.setPen(Qt::NoPen);
                   painter.setBrush(QColor(0xf5, 0x9e, 0x0b));
                   painter.drawPolygon(star(QPointF(375, 480), 230, 95));
               });
    });
    jobs.emplace_back([] {
        splash(QStringLiteral("splash-alt.png"),
               {QColor(0x88, 0x13, 0x37), QColor(0xe1, 0x1d, 0x48)},
               QStringLiteral("فروشگاه باغ گیلاس"), QStringLiteral("تازه از باغ، هر روز"),
               [](QPainter &painter) { drawCherries(painter, QPointF(375, 520), 260); });
    });

    for (const auto &[name, palette] :
         {std::pair{QStringLiteral("login-bg.png"),
                    Palette{QColor(0xe0, 0xe7, 0xff), QColor(0x1e, 0x3a, 0x5f)}},
          std::pair{QStringLiteral("register-bg.png"),
                    Palette{QColor(0xfe, 0xf3, 0xc7), QColor(0xf5, 0x9e, 0x0b)}}}) {
        // name and palette are captured by value because the initializer list is gone when the job
        // runs.
        jobs.emplace_back([name, palette] {
            QImage image = canvas(750, 1334, palette);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 40));
            // Six translucent circles: x from 120 to 670 in steps of 110, y cycling 200, 580, 960,
            // radius growing from 90 to 150 in steps of 12.
            for (int i = 0; i < 6; ++i)
                painter.drawEllipse(QPointF(120 + i * 110, 200 + (i % 3) * 380), 90 + i * 12,
                                    90 + i * 12);
            painter.end();
            save(image, name);
        });
    }
}

void slides()
{
    const Palette palettes[] = {{QColor(0x0f, 0x76, 0x6e), QColor(0x1e, 0x3a, 0x5f)},
                                {QColor(0xf5, 0x9e, 0x0b), QColor(0xb9, 0x1c, 0x1c)},
                                {QColor(0x63, 0x66, 0xf1), QColor(0x0e, 0xa5, 0xe9)}};
    const QString captions[] = {QStringLiteral("گوشی‌های تازه"),
                                QStringLiteral("هفته لپ‌تاپ"),
                                QStringLiteral("درباره ما")};
    for (int i = 0; i < 3; ++i) {
        // palette and caption are copied because the local arrays are gone by the time the job
        // runs.
        jobs.emplace_back([i, palette = palettes[i], caption = captions[i]] {
            // scaledCanvas and beginDesign both get the 750 design width, and the drawing below is
            // in those design units, on a 2000 px wide image.
            QImage image = scaledCanvas(750, 350, 2000, palette);
            QPainter painter;
            beginDesign(painter, image, 750);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 50));
            painter.drawEllipse(QPointF(130, 175), 150, 150);
            // The slide number (1 to 3) is drawn inside the circle.
            text(painter, QRectF(30, 75, 200, 200), persianDigits(QString::number(i + 1)), 150);
            text(painter, QRectF(290, 90, 420, 170), caption, 60, Qt::white,
                 Qt::AlignVCenter | Qt::AlignRight);
            painter.end();
            // Grain is added to every JPEG output (slides, wide banners, product photos) and to
            // none of the PNG drawings.
            addGrain(image);
            save(image, QStringLiteral("slide-%1.jpg").arg(i + 1));
        });
    }
}

void banners()
{
    struct Kind
    {
        QString name;
        QString caption;
        int width;
        int height;
        int count;
        int photoWidth; // 0: a small PNG drawing
    };
    const Kind kinds[] = {
        {QStringLiteral("banner-wide"), QStringLiteral("پیشنهاد ویژه"), 750, 250, 3, 2000},
        {QStringLiteral("banner-square"), QStringLiteral("حراج هفته"), 375, 375, 6, 0},
        {QStringLiteral("banner-tall"), QStringLiteral("تازه‌ها"), 375, 750, 2, 0}};
    // index runs across all kinds, 0 to 10 for 3 + 6 + 2 pictures, so hueColour(index, 11) gives
    // each banner its own colour.
    int index = 0;
    for (const Kind &kind : kinds) {
        for (int n = 1; n <= kind.count; ++n, ++index) {
            jobs.emplace_back([kind, n, base = hueColour(index, 11)] {
                QImage image = scaledCanvas(kind.width, kind.height,
                                            kind.photoWidth ? kind.photoWidth : kind.width,
                                            {base.lighter(130), base.darker(130)});
                QPainter painter;
                beginDesign(painter, image, kind.width);
                painter.setPen(QPen(QColor(255, 255, 255, 120), 8));
                painter.setBrush(Qt::NoBrush);
                const QRectF design(0, 0, kind.width, kind.height);
                painter.drawRoundedRect(design.adjusted(16, 16, -16, -16), 24, 24);
                // The caption size is a seventh of the shorter side: 250 / 7 = 35 for wide
                // banners, 375 / 7 = 53 for square and tall ones.
                const int size = std::min(kind.width, kind.height);
                text(painter, design.adjusted(30, 30, -30, -30),
                     QStringLiteral("%1\n%2").arg(kind.caption, persianDigits(QString::number(n))),
                     size / 7);
                painter.end();
                if (kind.photoWidth) {
                    addGrain(image);
                    save(image, QStringLiteral("%1-%2.jpg").arg(kind.name).arg(n));
                } else {
                    save(image, QStringLiteral("%1-%2.png").arg(kind.name).arg(n));
                }
            });
        }
    }
}

QJsonArray dataList(const char *file, const char *member)
{
    QFile in(dataDir + QLatin1Char('/') + QLatin1String(file));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_media: cannot read %s\n", qPrintable(in.fileName()));
        ++failures;
        // Returns an empty list, so the builder queues nothing for this file, while the counted
        // failure still makes the exit status 1.
        return {};
    }
    // Malformed JSON or a missing member also yields an empty list, but it is not counted as a
    // failure.
    return QJsonDocument::fromJson(in.readAll()).object().value(QLatin1String(member)).toArray();
}

// The drawing of each category, by slug; other categories get the accessory ring.
Shape shapeOfCategory(const QString &slug)
{
    // Built once, on first use. Only the builders call this, and they run on the main thread.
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

// The product photo: the product on a studio backdrop in a light tint of its colour, with a
// shadow on the floor and its name below, drawn on a 400-point design at 1600x1600.
void productPhoto(const QString &name, Shape shape, const QColor &colour, const QString &title)
{
    // The backdrop uses two lighter tints of the product colour. The 400-point design is drawn on
    // a 1600 px image.
    QImage image = scaledCanvas(400, 400, 1600, {colour.lighter(185), colour.lighter(150)});
    QPainter painter;
    beginDesign(painter, image, 400);
    // The gradient is centred at the origin because the painter is moved to the shadow's place
    // below.
    QRadialGradient floor(QPointF(0, 0), 130);
    floor.setColorAt(0, QColor(0, 0, 0, 90));
    floor.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(floor);
    // save and restore confine the translation and squash to the shadow. The y scale of 0.16
    // flattens the 130-radius circle to about 260 by 42, centred at (200, 292).
    painter.save();
    painter.translate(200, 292);
    painter.scale(1, 0.16);
    painter.drawEllipse(QPointF(0, 0), 130, 130);
    painter.restore();
    drawShape(painter, shape, QRectF(50, 20, 300, 300), colour, true);
    text(painter, QRectF(14, 322, 372, 72), title, 19, colour.darker(220),
         Qt::AlignRight | Qt::AlignVCenter);
    painter.end();
    addGrain(image);
    save(image, name);
}

// A further picture of a product: the shape turned, on a gradient, with the view's number.
void productView(const QString &name, Shape shape, const QColor &colour, int n)
{
    QImage image = canvas(400, 400, {colour.lighter(190), colour.lighter(130)});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(200, 180);
    // Even views lean -14 degrees and odd views +14 degrees, about the point (200, 180).
    painter.rotate(n % 2 == 0 ? -14 : 14);
    painter.translate(-200, -180);
    drawShape(painter, shape, QRectF(60, 40, 280, 280), colour);
    // The transform is reset so the caption is upright.
    painter.resetTransform();
    text(painter, QRectF(10, 330, 380, 64),
         QStringLiteral("نمای %1").arg(persianDigits(QString::number(n))), 36, colour.darker(160),
         Qt::AlignRight | Qt::AlignVCenter);
    painter.end();
    save(image, name);
}

void voucher(const QString &name, const QColor &colour, const QString &label)
{
    QImage image = canvas(600, 400, {colour.lighter(120), colour.darker(140)});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dashed white border inset 24 px from the edges.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 6, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(24, 24, 552, 352), 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0x9e, 0x0b));
    painter.drawPolygon(star(QPointF(120, 110), 60, 26));
    text(painter, QRectF(50, 150, 500, 120), QStringLiteral("کارت هدیه"), 64);
    text(painter, QRectF(50, 270, 500, 70), label, 36);
    painter.end();
    save(image, name);
}

void products()
{
    const QJsonArray list = dataList("products.json", "products");
    const QString mediaPrefix = QStringLiteral("{{BASE}}/media/");
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QJsonObject product = list.at(index).toObject();
        // toInt gives 0 when id is missing, so such a product writes product-0 files.
        const int id = product.value(QLatin1String("id")).toInt();
        const QJsonArray categories = product.value(QLatin1String("categories")).toArray();
        const Shape shape =
            categories.isEmpty() ? Shape::Wallet : shapeOfCategory(categories.first().toString());
        // Golden-angle steps keep neighbours in the list far apart on the colour wheel.
        const QColor colour = QColor::fromHsv(
            int((index * 137 + 200) % 360), 170 + int(index % 3) * 25, 185 + int(index % 4) * 15);
        const QString title = product.value(QLatin1String("title")).toString();
        // A missing "pictures" means 1; 0 or a negative value queues no pictures at all.
        const int pictures = product.value(QLatin1String("pictures")).toInt(1);
        if (pictures >= 1) {
            jobs.emplace_back([=] {
                productPhoto(QStringLiteral("product-%1.jpg").arg(id), shape, colour, title);
            });
        }
        // View numbers start at 2 because picture 1 is the photo. With 3 pictures: product-ID.jpg,
        // product-ID-2.png and product-ID-3.png.
        for (int n = 2; n <= pictures; ++n) {
            jobs.emplace_back([=] {
                productView(QStringLiteral("product-%1-%2.png").arg(id).arg(n), shape, colour, n);
            });
        }
        for (const QJsonValue &download : product.value(QLatin1String("downloads")).toArray()) {
            const QString file = download[QLatin1String("file")].toString();
            // Only PNG downloads under the shop's media prefix get a voucher, written under the
            // name after the prefix; "{{BASE}}/media/card.png" writes card.png.
            if (file.startsWith(mediaPrefix) && file.endsWith(QLatin1String(".png"))) {
                jobs.emplace_back([=] {
                    voucher(file.mid(mediaPrefix.size()), colour,
                            persianDigits(QString::number(id)));
                });
            }
        }
    }

    jobs.emplace_back([] {
        // Drawn on a flat fill rather than a gradient canvas.
        QImage fallback(400, 400, QImage::Format_RGB32);
        fallback.fill(QColor(0xe5, 0xe7, 0xeb));
        QPainter painter(&fallback);
        painter.setRenderHint(QPainter::Antialiasing);
        text(painter, QRectF(0, 0, 400, 300), QStringLiteral("؟"), 200, QColor(0x9c, 0xa3, 0xaf));
        text(painter, QRectF(0, 290, 400, 80), QStringLiteral("بدون تصویر"), 40,
             QColor(0x9c, 0xa3, 0xaf));
        painter.end();
        save(fallback, QStringLiteral("product-default.png"));
    });
}

void categories()
{
    const QJsonArray list = dataList("categories.json", "product_categories");
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QJsonObject category = list.at(index).toObject();
        const QString name = category.value(QLatin1String("image")).toString();
        // Categories without an image are skipped. They still count in the index, so skipping one
        // does not shift the others' hues.
        if (name.isEmpty())
            continue;
        const QColor colour = hueColour(int(index), int(list.size()));
        const Shape shape = shapeOfCategory(category.value(QLatin1String("slug")).toString());
        jobs.emplace_back([=] {
            QImage image(200, 200, QImage::Format_RGB32);
            image.fill(colour.lighter(170));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            drawShape(painter, shape, QRectF(20, 20, 160, 160), colour);
            painter.end();
            save(image, name);
        });
    }
}

void posts()
{
    for (int n = 1; n <= 6; ++n) {
        jobs.emplace_back([n] {
            const QColor base = hueColour(n, 6, 120, 200);
            QImage image = canvas(600, 400, {base.lighter(140), base.darker(120)});
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 70));
            painter.drawRoundedRect(QRectF(60, 60, 480, 280), 30, 30);
            text(painter, QRectF(image.rect()),
                 QStringLiteral("نوشته %1").arg(persianDigits(QString::number(n))), 72);
            painter.end();
            save(image, QStringLiteral("post-%1.png").arg(n));
        });
    }
}

void icons()
{
    // Each icon shows the first letter of its Persian name.
    const std::pair<const char *, const char *> names[] = {
        {"login", "و"},  {"register", "ث"}, {"account", "ح"},    {"categories", "د"},
        {"search", "ج"}, {"basket", "خ"},   {"favourites", "ق"}, {"orders", "س"},
        {"track", "پ"},  {"wallet", "ک"},   {"invite", "ع"},     {"blog", "ب"},
        {"phone", "ت"},  {"qr", "ر"},       {"info", "ا"},       {"products", "م"},
        {"mobile", "گ"}, {"laptop", "ل"},   {"offers", "٪"},     {"hidden", "-"}};
    // 20 entries; hueColour(index, count) spreads the icons over the colour range.
    const int count = static_cast<int>(std::size(names));
    for (int index = 0; index < count; ++index) {
        const QString name = QString::fromUtf8(names[index].first);
        const QString letter = QString::fromUtf8(names[index].second);
        jobs.emplace_back([=] {
            // Premultiplied ARGB filled transparent, so only the circle is opaque.
            QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hueColour(index, count));
            painter.drawEllipse(QRectF(4, 4, 88, 88));
            text(painter, QRectF(image.rect()), letter, 48);
            painter.end();
            save(image, QStringLiteral("icon-%1.png").arg(name));
        });
    }
}

// Loads the fonts and the image writers once on this thread before the workers share them.
void warmUp()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Drawing text here makes the font lookup happen once on the main thread.
    text(painter, QRectF(image.rect()), QStringLiteral("ستاره"), 6);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Writing one JPEG and one PNG loads both image writers before any worker needs them.
    image.save(&buffer, "JPEG");
    image.save(&buffer, "PNG");
    (void)grain();
}

void runJobs()
{
    // Each worker takes the next index with an atomic post-increment, so each job runs once. A
    // worker stops when its index passes jobs.size().
    std::atomic<size_t> next = 0;
    // hardware_concurrency may return 0; the clamp keeps the worker count between 1 and 8.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < count; ++i) {
        // Capturing next by reference is fine because every worker is joined before runJobs
        // returns.
        workers.emplace_back([&next] {
            for (size_t job = next++; job < jobs.size(); job = next++)
                jobs[job]();
        });
    }
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the tool run without a display. It must be set before
    // QGuiApplication is created.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication must exist before fonts are loaded and text is painted.
    QGuiApplication app(argc, argv);
    // arguments() is read after Qt has removed its own options, so exactly OUT_DIR and DATA_DIR
    // must remain.
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_media OUT_DIR DATA_DIR\n");
        return 2;
    }
    outDir = args.at(1);
    dataDir = args.at(2);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "make_media: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    // Must run before runJobs, so no worker triggers the first font or writer load.
    warmUp();
    splashes();
    slides();
    banners();
    products();
    categories();
    posts();
    icons();
    // Worker threads start only here, after the list is complete, because the workers read jobs
    // without a lock.
    runJobs();
    // Any failed write or unreadable data file gives exit status 1.
    return failures == 0 ? 0 : 1;
}
