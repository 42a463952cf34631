#pragma once

#include <platform/ViewController.h>

#include <QList>
#include <QStringList>
#include <QUrl>

class QLabel;
namespace platform {
class SlideShow;
} // namespace platform

// A product's pictures one at a time, large, with a counter such as "2/5". The customer moves
// between them by swiping (or with the arrow keys); a swipe past the last picture shows the
// first and one back from the first the last. The pictures never change by themselves.
// A start index outside the pictures starts at the first; without pictures the screen says so.
class VCPicGallery final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QStringList arr_pic READ arr_pic WRITE setArr_pic)
    Q_PROPERTY(int start READ start WRITE setStart)
    Q_PROPERTY(QString str_title READ str_title WRITE setStr_title)
public:
    static inline const QString NoPicturesText = QStringLiteral("تصویری برای این محصول نیست");

    explicit VCPicGallery(QWidget *parent = nullptr);

    // ---- Set by the opener ----
    void setArr_pic(const QStringList &pictures) { m_arrPic = pictures; }
    [[nodiscard]] QStringList arr_pic() const { return m_arrPic; }
    void setStart(int start) { m_start = start; }
    [[nodiscard]] int start() const { return m_start; }
    void setStr_title(const QString &title) { m_strTitle = title; }
    [[nodiscard]] QString str_title() const { return m_strTitle; }

    // ---- What the screen shows ----
    [[nodiscard]] const QList<QUrl> &datasource() const { return m_datasource; }
    [[nodiscard]] platform::SlideShow *slidShow() const { return m_slidShow; }
    [[nodiscard]] QLabel *lbl_counter() const { return m_lblCounter; }

protected:
    void viewDidLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setup();
    void updateCounter();

    QStringList m_arrPic;
    int m_start = 0;
    QString m_strTitle;
    QList<QUrl> m_datasource;
    platform::SlideShow *m_slidShow = nullptr;
    QLabel *m_lblCounter = nullptr;
    QLabel *m_lblEmpty = nullptr;
};
