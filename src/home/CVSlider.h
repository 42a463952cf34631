#pragma once

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace platform {
class SlideShow;
} // namespace platform

// The slide show at the top of the main page (W by W/2): the pictures of the settings'
// "slider" list one after another, starting 5 seconds after set-up and changing every 4
// seconds. A tap on the picture shown runs that slide's action through the navigator.
class CVSlider final : public QWidget
{
    Q_OBJECT
public:
    explicit CVSlider(QWidget *parent = nullptr);

    // Fills the slide show with the slides' pictures and starts it.
    void setup(const QJsonArray &slides);
    // Runs a slide action code (the shop actions' slide codes): 1 the product page of "value";
    // 2 the product list of category "value" (no title, no sort); 3 the web page at "value";
    // anything else does nothing.
    void doAction(int code, const QString &value);
    // Shows the next picture.
    void clickNext();

    [[nodiscard]] platform::SlideShow *slideshow() const { return m_slideshow; }
    [[nodiscard]] QJsonArray dic() const { return m_dic; }
    [[nodiscard]] QJsonArray arr() const { return m_arr; }
    [[nodiscard]] QList<QUrl> datasource() const { return m_datasource; }

private:
    void slideShowDidClick(int index);

    QJsonArray m_dic;
    QJsonArray m_arr;
    QList<QUrl> m_datasource;
    platform::SlideShow *m_slideshow;
};
