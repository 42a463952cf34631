#include "HtmlView.h"

#include "ImageLoader.h"
#include "Log.h"
#include "SystemOpener.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextObjectInterface>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <optional>
#include <cmath>

namespace platform {

namespace {

bool isWebAddress(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Room the description's body leaves on both sides of a picture.
constexpr int BodyMargins = 40;

const QRegularExpression::PatternOptions Loose = QRegularExpression::CaseInsensitiveOption;

// The direction that a CSS declaration list sets ("ltr", "rtl"), or the empty text.
QString cssDirection(const QString &declarations)
{
    static const QRegularExpression direction(
        QStringLiteral("(?:^|[;{\\s])direction\\s*:\\s*(ltr|rtl)\\b"), Loose);
    QString found;
    for (auto it = direction.globalMatch(declarations); it.hasNext();)
        found = it.next().captured(1).toLower();
    return found;
}

// A rule of the text's style sheets that sets a direction, for a simple selector: a tag, classes
// and an id, each optional ("p", ".en", "div#code", "*").
struct DirectionRule
{
    QString tag;
    QStringList classes;
    QString id;
    QString direction;
};

QList<DirectionRule> styleSheetRules(const QString &html)
{
    static const QRegularExpression styleBlock(QStringLiteral("<style[^>]*>(.*?)</style\\s*>"),
                                               Loose |
                                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression simple(
        QStringLiteral("^([a-z][a-z0-9]*|\\*)?((?:[.#][-\\w]+)*)$"), Loose);
    static const QRegularExpression part(QStringLiteral("([.#])([-\\w]+)"));
    QList<DirectionRule> rules;
    for (auto blocks = styleBlock.globalMatch(html); blocks.hasNext();) {
        QString sheet = blocks.next().captured(1);
        sheet.remove(comment);
        for (auto it = rule.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString direction = cssDirection(match.captured(2));
            if (direction.isEmpty())
                continue;
            // Selectors with combinators or pseudo-classes are beyond this reader: left out.
            for (const QString &selector : match.captured(1).split(u',')) {
                const QRegularExpressionMatch s = simple.match(selector.trimmed());
                if (!s.hasMatch() || selector.trimmed().isEmpty())
                    continue;
                DirectionRule r;
                r.tag = s.captured(1).toLower();
                if (r.tag == QLatin1String("*"))
                    r.tag.clear();
                for (auto parts = part.globalMatch(s.captured(2)); parts.hasNext();) {
                    const QRegularExpressionMatch p = parts.next();
                    if (p.captured(1) == QLatin1String("."))
                        r.classes.append(p.captured(2));
                    else
                        r.id = p.captured(2);
                }
                r.direction = direction;
                rules.append(r);
            }
        }
    }
    return rules;
}

// Qt's HTML reader knows the dir attribute but not the CSS direction property, and reads a text
// with an <html> element as left to right. Every element that CSS gives a direction gets the
// matching dir attribute (its own style first, then the last rule of the style sheets that
// names it), and the <html> element is right to left unless the text says otherwise.
QString withDirections(const QString &html)
{
    static const QRegularExpression startTag(
        QStringLiteral("<([a-z][a-z0-9]*)((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>"), Loose);
    static const QRegularExpression attribute(
        QStringLiteral(
            "([a-z_:][-\\w:.]*)\\s*(?:=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+)))?"),
        Loose);
    const QList<DirectionRule> rules = styleSheetRules(html);
    QString out;
    out.reserve(html.size() + 64);
    qsizetype done = 0;
    for (auto tags = startTag.globalMatch(html); tags.hasNext();) {
        const QRegularExpressionMatch tag = tags.next();
        const QString name = tag.captured(1).toLower();
        QString dir;
        QString style;
        QStringList classes;
        QString id;
        bool hasDir = false;
        for (auto it = attribute.globalMatch(tag.captured(2)); it.hasNext();) {
            const QRegularExpressionMatch a = it.next();
            const QString key = a.captured(1).toLower();
            const QString value = a.captured(2) + a.captured(3) + a.captured(4);
            if (key == QLatin1String("dir"))
                hasDir = true;
            else if (key == QLatin1String("style"))
                style = value;
            else if (key == QLatin1String("class"))
                classes = value.split(u' ', Qt::SkipEmptyParts);
            else if (key == QLatin1String("id"))
                id = value;
        }
        if (hasDir)
            continue;
        dir = cssDirection(style);
        for (auto r = rules.crbegin(); dir.isEmpty() && r != rules.crend(); ++r) {
            const bool matches =
                (r->tag.isEmpty() || r->tag == name) && (r->id.isEmpty() || r->id == id) &&
                std::all_of(r->classes.cbegin(), r->classes.cend(),
                            [&](const QString &c) { return classes.contains(c); });
            if (matches)
                dir = r->direction;
        }
        if (dir.isEmpty() && name == QLatin1String("html"))
            dir = QStringLiteral("rtl");
        if (dir.isEmpty())
            continue;
        const qsizetype at = tag.capturedEnd(1);
        out += QStringView(html).mid(done, at - done);
        out += QStringLiteral(" dir=\"%1\"").arg(dir);
        done = at;
    }
    out += QStringView(html).mid(done);
    return out;
}

} // namespace

// The text's document. Qt's own document would read a picture it is not given from a file, a
// resource or a "data:" address; this one asks the view, and the view only loads web
// addresses.
class HtmlView::Document final : public QTextDocument
{
public:
    explicit Document(HtmlView *view)
        : QTextDocument(view)
        , m_view(view)
    {
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        return m_view->resourceFor(type, name);
    }

private:
    HtmlView *m_view;
};

// Lays out and draws the text's pictures. Qt's own picture handler reads a picture that the
// document does not give from the file or resource of that name; this one draws only what the
// document gives (the pictures the view loaded from the web) and leaves the rest empty.
class HtmlView::Pictures final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const QSizeF picture = pictureOf(doc, image).deviceIndependentSize();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {image.width(), image.height()};
        if (picture.isEmpty())
            return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
        // One side given: the other keeps the picture's proportions.
        if (hasWidth)
            return {image.width(), image.width() * picture.height() / picture.width()};
        if (hasHeight)
            return {image.height() * picture.width() / picture.height(), image.height()};
        return picture;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int,
                    const QTextFormat &format) override
    {
        const QImage picture = pictureOf(doc, format.toImageFormat());
        if (!picture.isNull())
            painter->drawImage(rect, picture);
    }

private:
    static QImage pictureOf(QTextDocument *doc, const QTextImageFormat &format)
    {
        const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
        return data.userType() == QMetaType::QImage ? data.value<QImage>() : QImage();
    }
};

HtmlView::HtmlView(QWidget *parent)
    : QTextBrowser(parent)
{
    setDocument(new Document(this));
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new Pictures(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setScrollEnabled(false);
    document()->setDocumentMargin(0);
    // Right to left, as every view of the app; a word longer than the line breaks anywhere.
    setLayoutDirection(Qt::RightToLeft);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    document()->setDefaultTextOption(option);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &address) { emit linkActivated(address); });
}

void HtmlView::loadHtmlString(const QString &html)
{
    ++m_generation;
    m_html = html;
    m_pictures.clear();
    m_pending.clear();
    m_failed.clear();
    document()->clear();
    // A font size without a unit, as the shop's page template writes it, is read as points:
    // a phone's web view draws such sizes at the size of the phone's own text.
    static const QRegularExpression bareFontSize(
        QStringLiteral("(font-size\\s*:\\s*[0-9]+(?:\\.[0-9]+)?)(\\s*[;}\"])"));
    QString styled = html;
    styled.replace(bareFontSize, QStringLiteral("\\1pt\\2"));
    setHtml(withDirections(styled));
    scheduleLoadFinished();
}

int HtmlView::contentHeight() const
{
    QTextDocument *doc = document();
    const int width = textWidth();
    if (width > 0 && !qFuzzyCompare(doc->textWidth(), qreal(width)))
        doc->setTextWidth(width);
    const QMargins frame = contentsMargins();
    return int(std::ceil(doc->size().height())) + frame.top() + frame.bottom();
}

void HtmlView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool HtmlView::openInSystemBrowser(const QUrl &address)
{
    if (!isWebAddress(address)) {
        Log::write(QStringLiteral("Refused to open the link '%1' of a description: only http "
                                  "and https links are opened")
                       .arg(address.toString()));
        return false;
    }
    return SystemOpener::open(QString::fromUtf8(address.toEncoded()));
}

QVariant HtmlView::resourceFor(int type, const QUrl &name)
{
    // Nothing is read from files or the application's resources: only pictures by web address.
    if (type != QTextDocument::ImageResource)
        return {};
    if (!isWebAddress(name)) {
        if (!m_failed.contains(name)) {
            m_failed.insert(name);
            Log::write(QStringLiteral("Picture of a text refused: only http and https addresses "
                                      "are loaded (%1)")
                           .arg(name.toString()));
        }
        return {};
    }
    const auto known = m_pictures.constFind(name);
    if (known != m_pictures.cend())
        return *known;
    if (m_pending.contains(name) || m_failed.contains(name))
        return {};
    // A picture the loader has at hand comes back during the call, in the middle of the
    // layout that asked for it: it is handed to that layout rather than laid out anew.
    const quint64 generation = m_generation;
    auto during = std::make_shared<bool>(true);
    auto atOnce = std::make_shared<std::optional<QImage>>();
    m_pending.insert(name);
    ImageLoader::instance().load(name, this,
                                 [this, generation, name, during, atOnce](const QImage &image) {
                                     if (*during)
                                         *atOnce = image;
                                     else
                                         pictureArrived(generation, name, image);
                                 });
    *during = false;
    if (!atOnce->has_value())
        return {};
    m_pending.remove(name);
    if ((*atOnce)->isNull()) {
        m_failed.insert(name);
        return {};
    }
    m_pictures.insert(name, fitted(**atOnce));
    return m_pictures.value(name);
}

QImage HtmlView::fitted(const QImage &image) const
{
    // A picture wider than the text is drawn at the text's width.
    const int limit = pictureWidthLimit();
    return limit > 0 && image.width() > limit
               ? image.scaledToWidth(limit, Qt::SmoothTransformation)
               : image;
}

void HtmlView::pictureArrived(quint64 generation, const QUrl &address, const QImage &image)
{
    if (generation != m_generation || !m_pending.remove(address))
        return;
    if (image.isNull()) {
        m_failed.insert(address);
    } else {
        m_pictures.insert(address, fitted(image));
        document()->addResource(QTextDocument::ImageResource, address, m_pictures.value(address));
    }
    // Laid out again with the picture in place (or its broken-picture sign).
    document()->markContentsDirty(0, document()->characterCount());
    scheduleLoadFinished();
}

int HtmlView::textWidth() const
{
    // The view's own width: a view not shown yet has no laid-out viewport to ask.
    return contentsRect().width();
}

int HtmlView::pictureWidthLimit() const
{
    return std::max(0, textWidth() - BodyMargins);
}

void HtmlView::scheduleLoadFinished()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            m_reportPending = false;
            if (generation != m_generation)
                return;
            (void)contentHeight(); // lays the text out, asking for its pictures
            emit loadFinished();
        },
        Qt::QueuedConnection);
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    document()->setTextWidth(textWidth());
}

void HtmlView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore(); // the page around the view scrolls
        return;
    }
    QTextBrowser::wheelEvent(event);
}

} // namespace platform

#include "HtmlView.moc"
