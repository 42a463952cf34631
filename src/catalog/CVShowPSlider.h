#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace platform {
class SlideShow;
} // namespace platform

// The product page's picture slider: the product's pictures as a slide show that starts 5
// seconds after set-up and changes every 4 seconds after a half-second slide; swipes change
// the picture, a tap opens the gallery at the picture shown. As wide as the screen and 0.828
// of that high.
class CVShowPSlider final : public QWidget
{
    Q_OBJECT
public:
    explicit CVShowPSlider(QWidget *parent = nullptr);

    // The picture addresses as the shop sends them.
    void setup(const QStringList &addresses);

    [[nodiscard]] QStringList arr_pic() const { return m_arrPic; }
    [[nodiscard]] const QList<QUrl> &datasource() const { return m_datasource; }
    [[nodiscard]] platform::SlideShow *slideshow() const { return m_slideshow; }

signals:
    // A tap on the picture shown: the gallery opens at it.
    void pictureTapped(int index);

private:
    QStringList m_arrPic;
    QList<QUrl> m_datasource;
    platform::SlideShow *m_slideshow;
};
