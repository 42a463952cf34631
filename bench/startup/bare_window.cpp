// The yardstick of the start-up benchmark: a bare Qt Widgets window with one Persian label, at
// the app's phone size. It writes "first paint" to standard error once its label has been
// painted, and runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class Label final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            std::fputs("first paint\n", stderr);
            std::fflush(stderr);
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new Label(QStringLiteral("فروشگاه ستاره نو")), 0, Qt::AlignCenter);
    window.resize(375, 667);
    window.show();
    return QApplication::exec();
}
