#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
namespace platform {
class ImageView;
} // namespace platform

// What the picture tiles of the main page have in common: each picture shows a banner entry
// ("pic", "title", "type", "value"), and a tap runs the entry's banner action code through the
// navigator.
class CVBanner : public QWidget
{
    Q_OBJECT
public:
    // Runs a banner action code (the shop actions' banner codes): code 1 opens product "value",
    // 2 the product list of category "value" titled title, 3 web address "value", 4 blog post
    // "value", 5 the post list of blog category "value", 7 the sub-categories of category
    // "value" titled title; 6 and any other code do nothing.
    void doAction(int code, const QJsonValue &value, const QString &title);

    // Pictures and captions by number (1 is the first); nullptr out of range.
    [[nodiscard]] platform::ImageView *img(int number) const;
    [[nodiscard]] QLabel *lbl(int number) const;
    [[nodiscard]] QWidget *view_container(int number) const;
    // The banner entry shown by picture number (empty when the block has none).
    [[nodiscard]] QJsonObject entry(int number) const;

protected:
    explicit CVBanner(QWidget *parent);

    // One picture with its caption over the bottom edge; a tap on it calls onTap.
    struct Tile
    {
        QWidget *container = nullptr;
        platform::ImageView *img = nullptr;
        QLabel *lbl = nullptr;
    };
    Tile makeTile(int number, std::function<void()> onTap);

    // Reads the entries a multi-picture block shows from its "value": the JSON text of an
    // object whose listKey holds a list of banner entries. False (with a log line naming the
    // block) when the block cannot be shown: a "value" that is not a text, a list with fewer
    // entries than the block shows, or an entry that is not an object. A text that is no JSON,
    // or lacks the list, gives no entries: placeholders that do nothing when tapped.
    [[nodiscard]] static bool readEntries(const QJsonObject &block, const QString &listKey,
                                          int count, const QString &blockName,
                                          QList<QJsonObject> *entries);

    // Fills a picture (the placeholder until it arrives) and its caption; an empty title hides
    // the caption, which then keeps its text.
    static void showEntry(const Tile &tile, const QJsonObject &entry, const QString &captionText);

    [[nodiscard]] static QString textOf(const QJsonObject &entry, const QString &key);

    // For the blocks of several pictures: makes the tiles, whose taps run clickTile.
    void makeTiles(int count);
    // Reads and shows the entries of the block for the tiles made; false when the block cannot
    // be shown (see readEntries).
    bool setEntries(const QJsonObject &block, const QString &listKey, const QString &blockName);
    // A tap on picture number: logs "Banner #n clicked !!!" and runs the entry's "type" with
    // its "value" and "title".
    void clickTile(int number);

    QList<Tile> m_tiles;
    QList<QJsonObject> m_entries;
};
